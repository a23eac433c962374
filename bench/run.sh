#!/usr/bin/env bash
# Measures quelb on this machine and prints each figure beside its goal:
#   - instructions of a refusal run against /bin/true (callgrind),
#   - mean wall time of the refusal run, the event run and their references (hyperfine),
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
cat >"$tmp/ptyrun.py" <<'EOF'
import fcntl, os, pty, select, struct, sys, termios
raw = sys.argv[1] == '-r'
args = sys.argv[2:] if raw else sys.argv[1:]
out, cmd = args[0], args[1:]
pid, fd = pty.fork()
if pid == 0:
    fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack('HHHH', 25, 80, 0, 0))
    if raw:
        attrs = termios.tcgetattr(0)
        attrs[1] &= ~termios.ONLCR
        termios.tcsetattr(0, termios.TCSANOW, attrs)
    os.execvp(cmd[0], cmd)
data = b''
while True:
    try:
        ready, _, _ = select.select([fd], [], [], 20)
        chunk = os.read(fd, 65536) if ready else b''
    except OSError:
        chunk = b''
    if not chunk:
        break
    data += chunk
_, status = os.waitpid(pid, 0)
with open(out, 'wb') as f:
    f.write(data)
sys.exit(os.waitstatus_to_exitcode(status))
EOF
ptyrun() { python3 "$tmp/ptyrun.py" "$@"; }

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

# Self instructions by object file, for the note under the table.
by_object() {
  python3 - "$1" <<'EOF'
import collections, re, sys
cost, names, ob, call = collections.Counter(), {}, None, False
def name(v):
    m = re.match(r'\((\d+)\)\s*(.*)', v)
    if not m:
        return v
    if m.group(2):
        names[m.group(1)] = m.group(2)
    return names.get(m.group(1), '?')
for line in open(sys.argv[1]):
    if line.startswith('ob='):
        ob = name(line[3:].strip())
    elif line.startswith('cob='):
        name(line[4:].strip())
    elif line.startswith('calls='):
        call = True  # the next cost line is the callee's inclusive cost
    elif line[:1].isdigit() or line[:1] in '+-*':
        if call:
            call = False
        else:
            parts = line.split()
            if len(parts) > 1:
                cost[ob] += int(parts[1])
print(', '.join(f'{ob.rsplit("/", 1)[-1]} {n:,}' for ob, n in cost.most_common(4)))
EOF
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
  python3 -c '
import json, sys
r = json.load(open(sys.argv[1]))["results"]
print(*[x["mean"] for x in r], *[x["median"] for x in r])' "$tmp/hyperfine.json")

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
read -r bytes_pty_plain visible_pty < <(python3 -c '
import re, sys
data = open(sys.argv[1], "rb").read()
text = re.sub(rb"\x1b(\[[0-9;?]*[ -/]*[@-~]|[()][0-9A-Za-z]|[78=>])", b"", data)
print(len(data), sum(1 for c in text if 0x21 <= c <= 0x7e))' "$tmp/pty.bin")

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
python3 - "$ir_quelb" "$ir_true" "$t_refusal" "$t_true" "$t_idiom" "$t_event" "$t_sh" \
  "$writes_redirected" "$writes_pty" "$bytes_pty" "$visible" "$rss_quelb" "$rss_pty" \
  "$rss_true" "$idiom" <<'EOF'
import sys
(ir_q, ir_t, t_r, t_t, t_i, t_e, t_s, w_red, w_pty, b_pty, vis, rss_q, rss_p, rss_t) = \
    map(float, sys.argv[1:15])
idiom = sys.argv[15]
ms = lambda s: f'{s * 1000:.3f} ms'
rows, misses = [], []
def row(measure, value, goal=None, limit=None, ratio=None):
    met = '-'
    if limit is not None:
        met = 'yes' if ratio <= limit else 'NO'
        if ratio > limit:
            misses.append(f'{measure}: {ratio:.2f} against at most {limit}, '
                          f'{ratio - limit:.2f} over ({(ratio / limit - 1) * 100:.0f}% above the goal)')
    rows.append((measure, value, goal or '-', met))
row('instructions, refusal run / /bin/true',
    f'{ir_q / ir_t:.2f} ({ir_q:,.0f} / {ir_t:,.0f} Ir)', '<= 1.2', 1.2, ir_q / ir_t)
row('mean wall time, refusal run / /bin/true',
    f'{t_r / t_t:.2f} ({ms(t_r)} / {ms(t_t)})', '<= 1.2', 1.2, t_r / t_t)
row('mean wall time, refusal run / shell idiom',
    f'{t_r / t_i:.2f} ({ms(t_r)} / {ms(t_i)})', '<= 0.4', 0.4, t_r / t_i)
row('mean wall time, event run / sh -c true',
    f'{t_e / t_s:.2f} ({ms(t_e)} / {ms(t_s)})', '<= 1.3', 1.3, t_e / t_s)
row('write calls, refusal run, redirected', f'{w_red:.0f}')
row('write calls, refusal run, terminal', f'{w_pty:.0f}')
row('terminal bytes / visible characters',
    f'{b_pty / vis:.2f} ({b_pty:.0f} / {vis:.0f})', '<= 1.6', 1.6, b_pty / vis)
row('peak memory (max RSS), refusal run, redirected', f'{rss_q:.0f} KiB')
row('peak memory (max RSS), refusal run, terminal', f'{rss_p:.0f} KiB')
row('peak memory (max RSS), /bin/true (reference)', f'{rss_t:.0f} KiB')
head = ('measure', 'value', 'goal', 'met')
widths = [max(len(r[i]) for r in rows + [head]) for i in range(4)]
line = lambda r: '| ' + ' | '.join(c.ljust(w) for c, w in zip(r, widths)) + ' |'
print(line(head))
print('|' + '|'.join('-' * (w + 2) for w in widths) + '|')
for r in rows:
    print(line(r))
print()
print(f'shell idiom: sh -c \'{idiom}\'')
if misses:
    print('goals not met:')
    for m in misses:
        print('  ' + m)
else:
    print('all goals met')
EOF
medians=$(python3 -c '
import sys
print(", ".join(f"{n} {float(v) * 1000:.3f}" for n, v in zip(
    ["refusal run", "/bin/true", "shell idiom", "event run", "sh -c true"], sys.argv[1:])))' \
  "$m_refusal" "$m_true" "$m_idiom" "$m_event" "$m_sh")
cat <<EOF
notes:
  median wall times (ms): $medians
  instructions by object, refusal run: $(by_object "$tmp/quelb.cg")
  instructions by object, /bin/true:   $(by_object "$tmp/true.cg")
  terminal bytes without strace: $bytes_pty_plain; non-blank printable characters on the terminal: $visible_pty (redirected: $visible)
EOF
