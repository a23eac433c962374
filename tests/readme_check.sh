#!/usr/bin/env bash
# Runs the commands README.md shows a new user first (every `./build/quelb "$(...)" ...` line)
# against a built tree, on each day of one week and under the C, a German and a French locale,
# each locale built here with localedef: today's name must be a schedule that runs the event in
# every one of them. Then runs every other example of README's (a `$ quelb ...` line in a code
# block, and the lines after it up to the next `$ ` or the block's end as what it prints) on
# README's Monday 15 February 2027, typed into bash and into zsh, and holds its output,
# standard error included, to them; and the manual's examples likewise, in bash, and the error
# report it shows to the program's own.
#
#   tests/readme_check.sh BUILD_DIR
#
# Prints one line per check and exits non-zero when any check fails.
set -euo pipefail
# shellcheck source=tests/check_report.sh
source "$(dirname "$0")/check_report.sh"

take_build_dir "$@"
root=$(cd "$(dirname "$0")/.." && pwd)
faketime_library=${QUELB_FAKETIME_LIBRARY:-/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"; remove_faketime_share' EXIT
make_faketime_share

# The commands as README gives them, from ./build/quelb to the end of their line.
mapfile -t commands < <(grep -o '\./build/quelb "\$(.*' "$root/README.md" | awk '!seen[$0]++')
if ((${#commands[@]} == 0)); then
  fail "README shows a first command" "no ./build/quelb \"\$(...)\" line in README.md"
  fi
if [[ ! -r $faketime_library ]]; then
  fail "README's first command" "libfaketime not found at $faketime_library"
  finish_checks readme
fi

# The locales live in the scratch directory (LOCPATH), so nothing is installed on the system.
# Each is checked to be in effect, so that a locale that failed to build cannot pass for C.
locales=(C)
mkdir "$scratch/locales"
for locale in de_DE fr_FR; do
  if ! command -v localedef >/dev/null || [[ ! -r /usr/share/i18n/locales/$locale ]]; then
    skip "$locale locale" "localedef or its sources are missing (Debian packages libc-bin locales)"
    continue
  fi
  localedef -i "$locale" -f UTF-8 "$scratch/locales/$locale.UTF-8" 2>"$scratch/localedef.err" || true
  friday=$(LOCPATH=$scratch/locales LC_ALL=$locale.UTF-8 LD_PRELOAD=$faketime_library \
    FAKETIME="@2027-02-19 12:00:00" FAKETIME_SHARED=$faketime_shared date +%a)
  if [[ $friday == Fri ]]; then
    fail "$locale locale built with localedef" "date +%a still says Fri: $(head -c 200 "$scratch/localedef.err")"
    continue
  fi
  pass "$locale locale built with localedef (Friday is $friday)"
  locales+=("$locale.UTF-8")
done

# The build tree where README's commands expect it.
ln -s "$build_dir" "$scratch/build"
days=(Monday Tuesday Wednesday Thursday Friday Saturday Sunday)
for command in "${commands[@]}"; do
  for locale in "${locales[@]}"; do
    wrong=()
    for day in 0 1 2 3 4 5 6; do
      output=$(cd "$scratch" && env -i PATH=/usr/bin:/bin SHELL=/bin/sh TZ=UTC \
        LOCPATH="$scratch/locales" LC_ALL="$locale" LD_PRELOAD="$faketime_library" \
        FAKETIME="@2027-02-$((15 + day)) 12:00:00" FAKETIME_SHARED="$faketime_shared" \
        bash -c "$command" </dev/null 2>&1 || true)
      [[ $output == *$'\r\nThis is '"${days[day]}"$'\r\nEXECUTING EVENT echo hello\r\nhello\n'* ]] ||
        wrong+=("${days[day]}: $(grep -a -m1 'Today is not' <<<"$output" | tr -d '\r')")
    done
    if ((${#wrong[@]} == 0)); then
      pass "LC_ALL=$locale: '$command' runs the event on every day of the week"
    else
      fail "LC_ALL=$locale: '$command' runs the event on every day of the week" "${wrong[*]}"
    fi
  done
done

# The examples as README shows them: each command, then the lines it prints, one per line.
examples=$scratch/examples
awk -v out="$examples" '
  /^```/ { if (inside && command != "") print "" > (out "." n); inside = !inside; command = ""; next }
  inside && /^\$ quelb / { if (command != "") print "" > (out "." n); n++; command = substr($0, 3)
    print command > (out "." n ".command"); printf "" > (out "." n); next }
  inside && command != "" { print > (out "." n) }
' "$root/README.md"
mkdir -p "$scratch/bin"
ln -s "$build_dir/quelb" "$scratch/bin/quelb"
# Typed into bash, and into zsh, which takes a word that begins with = for a command's path.
example_shells=(bash)
if command -v zsh >/dev/null; then
  example_shells+=("zsh -f")
else
  skip "README's examples in zsh" "zsh is not installed (Debian package zsh)"
fi
for command_file in "$examples".*.command; do
  [[ -e $command_file ]] || { fail "README shows examples" "no \$ quelb line in a code block"; break; }
  command=$(cat "$command_file")
  expected=$(cat "${command_file%.command}")
  for shell in "${example_shells[@]}"; do
    # shellcheck disable=SC2086  # the shell and its option are two words
    actual=$(cd "$scratch" && env -i PATH="$scratch/bin:/usr/bin:/bin" SHELL=/bin/sh TZ=UTC \
      LC_ALL=C.UTF-8 LD_PRELOAD="$faketime_library" FAKETIME="@2027-02-15 12:00:00" \
      FAKETIME_SHARED="$faketime_shared" $shell -c "$command" </dev/null 2>&1 || true)
    if [[ $actual == "$expected" ]]; then
      pass "README's example '$command', typed into ${shell%% *}, prints what README shows"
    else
      fail "README's example '$command', typed into ${shell%% *}, prints what README shows" "it printed: $actual"
    fi
  done
done

# The manual's examples as its EXAMPLES section shows them, rendered as man shows the page: a
# `$ quelb ...` line, then the lines it prints at the same indent, held to the program's output
# as README's are.
page=$build_dir/man/quelb.1
if [[ -f $page ]] && command -v man >/dev/null; then
  LC_ALL=C MANWIDTH=250 man -l "$page" 2>/dev/null | awk -v out="$scratch/page" '
    /^[A-Z]/ { inside = ($0 == "EXAMPLES"); command = ""; next }
    !inside { next }
    /^ +\$ quelb / { indent = index($0, "$") - 1; n++; command = substr($0, indent + 3)
      print command > (out "." n ".command"); printf "" > (out "." n); next }
    command != "" && substr($0, 1, indent) == sprintf("%*s", indent, "") && $0 !~ /^ *$/ {
      print substr($0, indent + 1) > (out "." n); next }
    { command = "" }
  '
  for command_file in "$scratch"/page.*.command; do
    [[ -e $command_file ]] || { fail "the manual shows examples" "no \$ quelb line in EXAMPLES"; break; }
    command=$(cat "$command_file")
    expected=$(cat "${command_file%.command}")
    actual=$(cd "$scratch" && env -i PATH="$scratch/bin:/usr/bin:/bin" SHELL=/bin/sh TZ=UTC \
      LC_ALL=C.UTF-8 LD_PRELOAD="$faketime_library" FAKETIME="@2027-02-15 12:00:00" \
      bash -c "$command" </dev/null 2>&1 || true)
    if [[ $actual == "$expected" ]]; then
      pass "the manual's example '$command' prints what the manual shows"
    else
      fail "the manual's example '$command' prints what the manual shows" "it printed: $actual"
    fi
  done
  # The report the Errors section shows is the one `quelb YNN` writes, address and all.
  shown=$(LC_ALL=C MANWIDTH=250 man -l "$page" 2>/dev/null | grep -o 'Illegal function call in .*' || true)
  written=$("$build_dir/quelb" YNN </dev/null | tr -d '\r' | grep -o 'Illegal function call in .*' || true)
  if [[ -n $shown && $shown == "$written" ]]; then
    pass "the manual's error report is the one 'quelb YNN' writes"
  else
    fail "the manual's error report is the one 'quelb YNN' writes" "the manual shows '$shown', quelb writes '$written'"
  fi
else
  skip "the manual's examples" "no rendered page or no man (Debian package man-db)"
fi

finish_checks readme
