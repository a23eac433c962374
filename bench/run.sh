#!/usr/bin/env bash
# Measures quelb on this machine and prints each figure beside its goal:
#   - instructions of a refusal run against /bin/true (callgrind, and single-stepped under
#     ptrace without callgrind's own start-up),
#   - mean wall time of the refusal run, the event run and their references (hyperfine): the
#     event run's cost above the refusal run against one `sh -c true`, since it starts a shell,
#   - write calls of a refusal run, redirected and on a pseudo-terminal (strace),
#   - bytes sent to the terminal against the characters the run shows,
#   - peak memory of a refusal run (/usr/bin/time).
# It is a benchmark, not a test: it is run by hand and never by CI.
#
# Environment: BENCH_RUNS (timed runs per command, default 1000),
#              BENCH_WARMUP (warm-up runs per command, default 50).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bench=$root/bench
quelb=$root/build/quelb
runs=${BENCH_RUNS:-1000}
warmup=${BENCH_WARMUP:-50}

# --- tools ---------------------------------------------------------------------------------
missing=()
need() { # need COMMAND DEBIAN-PACKAGE
  command -v "$1" >/dev/null 2>&1 || [[ -x $1 ]] || missing+=("$2")
}
need valgrind valgrind
need hyperfine hyperfine
need strace strace
need /usr/bin/time time
need python3 python3
need cc gcc
if [[ ! -x $quelb ]]; then
  need cmake cmake
  need g++ g++
  need make make
fi
if ((${#missing[@]} > 0)); then
  mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)
  echo "bench: missing tools; install them with: apt-get install ${missing[*]}" >&2
  exit 1
fi

if [[ ! -x $quelb ]]; then
  echo "bench: building $quelb" >&2
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j "$(nproc)" --target quelb >/dev/null
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Every run gets the same small environment: no TERM, no SHELL (so an event runs /bin/sh),
# no locale, no TZ (the local zone of /etc/localtime).
clean=(env -i PATH=/usr/bin:/bin)
tty_env=(env -i PATH=/usr/bin:/bin TERM=xterm-256color)

# --- the days ------------------------------------------------------------------------------
days=(Sun Mon Tue Wed Thu Fri Sat)
today=$("${clean[@]}" date +%a)
other=
for i in "${!days[@]}"; do
  if [[ ${days[i]} == "$today" ]]; then other=${days[(i + 1) % 7]}; fi
done
[[ -n $other ]] || { echo "bench: unexpected weekday '$today' from date" >&2; exit 1; }
event_day=${today^^}
refusal_day=${other^^}
refusal=("$quelb" "$refusal_day" true)
event=("$quelb" "$event_day" true)
# The shell idiom asks for the refusal day too, so that it does the same work: it does not run.
idiom="[ \"\$(date +%a)\" = $other ] && true"

check_runs() { # the refusal run must refuse and the event run must run its command
  local out
  out=$("${clean[@]}" "${refusal[@]}" | tr -d '\r')
  grep -q "^Today is not $refusal_day\. " <<<"$out" ||
    { echo "bench: '${refusal[*]}' did not refuse:" >&2; echo "$out" >&2; exit 1; }
  out=$("${clean[@]}" "${event[@]}" | tr -d '\r')
  grep -q '^EXECUTING EVENT true$' <<<"$out" ||
    { echo "bench: '${event[*]}' did not run its command:" >&2; echo "$out" >&2; exit 1; }
}
check_runs

# Runs a command on a new 80x25 pseudo-terminal and writes what the terminal received to a
# file. With -r the terminal keeps "\n" as the program wrote it (no CR added by the line
# discipline), so the file holds exactly the bytes the program sent.
ptyrun() { python3 "$bench/ptyrun.py" "$@"; }

echo "bench: today is $today; refusal run: quelb $refusal_day true; event run: quelb $event_day true" >&2

# --- instructions (callgrind) --------------------------------------------------------------
# valgrind starts the client at the dynamic loader's entry, so the loader's work is counted
# for both programs alike (and so is valgrind's own small preloaded library).
instructions() { # instructions NAME COMMAND...
  local name=$1
  shift
  "${clean[@]}" valgrind --tool=callgrind --callgrind-out-file="$tmp/$name.cg" \
    --log-file="$tmp/$name.cglog" "$@" >/dev/null
  awk '/^summary:/ { print $2; found = 1 } END { exit !found }' "$tmp/$name.cg"
}
echo "bench: callgrind" >&2
ir_quelb=$(instructions quelb "${refusal[@]}")
ir_true=$(instructions true /bin/true)

# The same two runs single-stepped, with nothing loaded into them: callgrind's count of
# /bin/true less this count is callgrind's own start-up, which it adds to every run.
cc -O2 -o "$tmp/steps" "$bench/steps.c"
steps_quelb=$("${clean[@]}" "$tmp/steps" "${refusal[@]}")
steps_true=$("${clean[@]}" "$tmp/steps" /bin/true)

# Self instructions by object file, for the note under the table.
by_object() {
  python3 "$bench/by_object.py" "$1"
}

# --- wall time (hyperfine) -----------------------------------------------------------------
echo "bench: hyperfine, $runs runs of each command after $warmup warm-up runs" >&2
# -i: the shell idiom exits 1 on a day it does not match; quelb's own runs were checked above.
if ! "${clean[@]}" hyperfine -N -i --warmup "$warmup" --runs "$runs" --output=null \
  --export-json "$tmp/hyperfine.json" \
  "${refusal[*]}" "/bin/true" "sh -c '$idiom'" "${event[*]}" "sh -c true" \
  >"$tmp/hyperfine.log" 2>&1; then
  cat "$tmp/hyperfine.log" >&2
  exit 1
fi
read -r t_refusal t_true t_idiom t_event t_sh m_refusal m_true m_idiom m_event m_sh < <(
  python3 "$bench/hyperfine_times.py" "$tmp/hyperfine.json")

# --- write calls and terminal bytes (strace) -----------------------------------------------
echo "bench: strace" >&2
count_writes() { grep -cE '^[0-9]+ +write\(' "$1" || true; }
sum_written() { sed -nE 's/^[0-9]+ +write\(.*\) += ([0-9]+)$/\1/p' "$1" | awk '{ s += $1 } END { print s + 0 }'; }

"${clean[@]}" strace -f -qq -e trace=write -o "$tmp/redirected.strace" "${refusal[@]}" >/dev/null
writes_redirected=$(count_writes "$tmp/redirected.strace")
ptyrun "$tmp/pty-strace.bin" "${tty_env[@]}" strace -f -qq -e trace=write \
  -o "$tmp/pty.strace" "${refusal[@]}"
writes_pty=$(count_writes "$tmp/pty.strace")
bytes_pty=$(sum_written "$tmp/pty.strace")

# Visible characters: the text the run shows, as the redirected run writes it, less CR, LF,
# blanks and tabs.
"${clean[@]}" "${refusal[@]}" >"$tmp/redirected.out"
visible=$(tr -d '\r\n \t' <"$tmp/redirected.out" | wc -c)
# Cross-checks: the bytes of a run on the terminal without strace, and the non-blank printable
# characters left of them once the escape sequences are taken out.
ptyrun -r "$tmp/pty.bin" "${tty_env[@]}" "${refusal[@]}"
read -r bytes_pty_plain visible_pty < <(python3 "$bench/visible.py" "$tmp/pty.bin")

# --- peak memory (/usr/bin/time) -----------------------------------------------------------
echo "bench: peak memory" >&2
"${clean[@]}" /usr/bin/time -f %M -o "$tmp/rss-quelb" "${refusal[@]}" >/dev/null
"${clean[@]}" /usr/bin/time -f %M -o "$tmp/rss-true" /bin/true >/dev/null
ptyrun "$tmp/pty-rss.bin" "${tty_env[@]}" /usr/bin/time -f %M -o "$tmp/rss-pty" "${refusal[@]}"
rss_quelb=$(tail -n 1 "$tmp/rss-quelb")
rss_true=$(tail -n 1 "$tmp/rss-true")
rss_pty=$(tail -n 1 "$tmp/rss-pty")

check_runs # the day has not turned during the runs

# --- the table -----------------------------------------------------------------------------
python3 "$bench/table.py" "$ir_quelb" "$ir_true" "$steps_quelb" "$steps_true" "$t_refusal" "$t_true" "$t_idiom" "$t_event" "$t_sh" \
  "$writes_redirected" "$writes_pty" "$bytes_pty" "$visible" "$rss_quelb" "$rss_pty" \
  "$rss_true" "$idiom"
medians=$(python3 "$bench/medians.py" "$m_refusal" "$m_true" "$m_idiom" "$m_event" "$m_sh")
cat <<EOF
notes:
  median wall times (ms): $medians
  instructions by object, refusal run: $(by_object "$tmp/quelb.cg")
  instructions by object, /bin/true:   $(by_object "$tmp/true.cg")
  callgrind's own start-up, in every count it gives: $((ir_true - steps_true)) instructions (/bin/true: $ir_true counted, $steps_true single-stepped)
  terminal bytes without strace: $bytes_pty_plain; non-blank printable characters on the terminal: $visible_pty (redirected: $visible)
EOF
