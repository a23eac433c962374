#!/usr/bin/env bash
# Measures quelb on this machine and prints each figure beside its goal:
#   - instructions of a refusal run against /bin/true (callgrind, and single-stepped under
#     ptrace without callgrind's own start-up), with no locale and under LANG=C.UTF-8, and
#     against its floor (bench/floor.c, a C program that makes the same decision and writes the
#     same bytes); single-stepped on a pseudo-terminal too,
#   - the event run's cost above the refusal run against the floor's event run above its own
#     refusal, single-stepped with the shell it starts, and timed interleaved,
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
# no locale, no TZ (the local zone of /etc/localtime). The UTF-8 runs add the locale users have.
clean=(env -i PATH=/usr/bin:/bin)
tty_env=(env -i PATH=/usr/bin:/bin TERM=xterm-256color)
utf8_env=(env -i PATH=/usr/bin:/bin LANG=C.UTF-8)
[[ $("${utf8_env[@]}" locale charmap 2>/dev/null) == UTF-8 ]] ||
  { echo "bench: the locale C.UTF-8 is missing (Debian package libc-bin)" >&2; exit 1; }

# The floor: the same decision and the same bytes in a C program, of the program's version.
version=$(sed -nE 's/^project\(quelb VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
cc -O2 -DVERSION="\"$version\"" -o "$tmp/floor" "$bench/floor.c"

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
floor_refusal=("$tmp/floor" "$refusal_day" true)
floor_event=("$tmp/floor" "$event_day" true)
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
  # The floor is a floor only while it writes what the program writes.
  cmp -s <("${clean[@]}" "${refusal[@]}") <("${clean[@]}" "${floor_refusal[@]}") &&
    cmp -s <("${clean[@]}" "${event[@]}") <("${clean[@]}" "${floor_event[@]}") ||
    { echo "bench: bench/floor.c no longer writes what quelb writes; bring its texts up to date" >&2; exit 1; }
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
instructions() { # instructions NAME COMMAND...: in the clean environment
  instructions_in clean "$@"
}
instructions_in() { # instructions_in ENVIRONMENT NAME COMMAND...: ENVIRONMENT names an array
  local -n environment=$1
  local name=$2
  shift 2
  "${environment[@]}" valgrind --tool=callgrind --callgrind-out-file="$tmp/$name.cg" \
    --log-file="$tmp/$name.cglog" "$@" >/dev/null
  awk '/^summary:/ { print $2; found = 1 } END { exit !found }' "$tmp/$name.cg"
}
echo "bench: callgrind" >&2
ir_quelb=$(instructions quelb "${refusal[@]}")
ir_true=$(instructions true /bin/true)
ir_utf8=$(instructions_in utf8_env utf8 "${refusal[@]}")
ir_true_utf8=$(instructions_in utf8_env true-utf8 /bin/true)
ir_floor_utf8=$(instructions_in utf8_env floor-utf8 "${floor_refusal[@]}")
# A preview of the next thousand dates of a monthly schedule, which judges every date between.
preview=("$quelb" --next=1000 =31 true)
[[ $("${clean[@]}" "${preview[@]}" | grep -c '^[0-9]') == 1000 ]] ||
  { echo "bench: '${preview[*]}' did not list a thousand dates" >&2; exit 1; }
ir_preview=$(instructions preview "${preview[@]}")
# The notes of a tail of 127 words: a day code that never comes and 126 words of days after it,
# each read as a list of days and all read as days written apart.
notes=("$quelb" --next=1 0)
for ((i = 0; i < 126; i++)); do notes+=(WEDNESDAYS); done
[[ $("${clean[@]}" "${notes[@]}" | grep -c '^Note: ') == 1 ]] ||
  { echo "bench: 'quelb --next=1 0 WEDNESDAYS...' gave no note" >&2; exit 1; }
ir_notes=$(instructions notes "${notes[@]}")

# The same two runs single-stepped, with nothing loaded into them: callgrind's count of
# /bin/true less this count is callgrind's own start-up, which it adds to every run.
cc -O2 -o "$tmp/steps" "$bench/steps.c"
steps_quelb=$("${clean[@]}" "$tmp/steps" "${refusal[@]}")
steps_true=$("${clean[@]}" "$tmp/steps" /bin/true)
# On the terminal the program keeps its output, and the count goes to a file.
ptyrun "$tmp/pty-steps.bin" "${tty_env[@]}" "$tmp/steps" -o "$tmp/pty.steps" "${refusal[@]}"
steps_pty=$(cat "$tmp/pty.steps")
# An event run counts the shell it starts, the floor's as the program's.
steps_event=$("${clean[@]}" "$tmp/steps" "${event[@]}")
steps_floor_refusal=$("${clean[@]}" "$tmp/steps" "${floor_refusal[@]}")
steps_floor_event=$("${clean[@]}" "$tmp/steps" "${floor_event[@]}")
# The terminal run through callgrind, for its instructions by object file.
ptyrun "$tmp/pty-cg.bin" "${tty_env[@]}" valgrind --tool=callgrind \
  --callgrind-out-file="$tmp/pty.cg" --log-file="$tmp/pty.cglog" "${refusal[@]}"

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

# The event run and its floor, interleaved round by round, so that the load of a busy machine
# falls on both alike; each is set against its own refusal run.
echo "bench: the event runs and their floor interleaved, $runs rounds after $warmup warm-up rounds" >&2
{ read -r i_refusal im_refusal; read -r i_event im_event
  read -r i_floor_refusal im_floor_refusal; read -r i_floor_event im_floor_event; } < <(
  "${clean[@]}" python3 "$bench/interleave.py" "$runs" "$warmup" "${refusal[*]}" "${event[*]}" \
    "${floor_refusal[*]}" "${floor_event[*]}")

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
  "$rss_true" "$idiom" "$ir_utf8" "$ir_true_utf8" "$ir_floor_utf8" "$steps_pty" "$steps_event" \
  "$steps_floor_refusal" "$steps_floor_event" "$i_refusal" "$i_event" "$i_floor_refusal" \
  "$i_floor_event" "$ir_preview" "$ir_notes"
ms() { awk -v s="$1" 'BEGIN { printf "%.3f", s * 1000 }'; }
medians=$(python3 "$bench/medians.py" "$m_refusal" "$m_true" "$m_idiom" "$m_event" "$m_sh")
cat <<EOF
notes:
  median wall times (ms): $medians
  instructions by object, refusal run: $(by_object "$tmp/quelb.cg")
  instructions by object, /bin/true:   $(by_object "$tmp/true.cg")
  instructions by object, refusal run under LANG=C.UTF-8: $(by_object "$tmp/utf8.cg")
  instructions by object, refusal run on the terminal:    $(by_object "$tmp/pty.cg")
  interleaved median wall times (ms): refusal run $(ms "$im_refusal"), event run $(ms "$im_event"), floor refusal $(ms "$im_floor_refusal"), floor event $(ms "$im_floor_event")
  callgrind's own start-up, in every count it gives: $((ir_true - steps_true)) instructions (/bin/true: $ir_true counted, $steps_true single-stepped)
  terminal bytes without strace: $bytes_pty_plain; non-blank printable characters on the terminal: $visible_pty (redirected: $visible)
EOF
