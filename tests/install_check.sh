#!/usr/bin/env bash
# Checks what `cmake --install` and `cpack -G DEB` deliver from a configured and built tree:
# the installed program, manual page, shell completions and copyright file, and the Debian
# package with its control fields, its changelog and what lintian --pedantic says of it.
# Each installed program is run on a fixed Monday with its output redirected to a file. Last,
# README's removal of the install, after cpack ran in the same build tree, removes every file
# the install put there and nothing else.
#
#   tests/install_check.sh BUILD_DIR
#
# Prints one line per check and exits non-zero when any check fails.
set -euo pipefail
# shellcheck source=tests/check_report.sh
source "$(dirname "$0")/check_report.sh"

take_build_dir "$@"
root=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
faketime_library=${QUELB_FAKETIME_LIBRARY:-/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"; remove_faketime_share' EXIT
make_faketime_share

check() {
  local name=$1
  shift
  if "$@"; then pass "$name"; else fail "$name"; fi
}

# The start of a run on a Monday with `quelb MON echo hi` and the output redirected: plain
# bytes with CR LF line ends, and the command's own output as the shell wrote it.
expected_start=$'Quelb version 1.4\r\n\r\nThis is Monday\r\nEXECUTING EVENT echo hi\r\nhi\n\r\n'

# Runs the quelb at $1 on Monday 15 February 2027 (a running clock, not a frozen one) and
# checks its exit status and the bytes it wrote.
check_monday_run() {
  local label=$1 binary=$2
  local output=$scratch/run.out
  if [[ ! -r $faketime_library ]]; then
    fail "$label: runs on a Monday" "libfaketime not found at $faketime_library"
    return
  fi
  local status=0
  env -i PATH=/usr/bin:/bin SHELL=/bin/sh TZ=UTC LD_PRELOAD="$faketime_library" \
    FAKETIME="@2027-02-15 12:00:00" FAKETIME_SHARED="$faketime_shared" "$binary" MON echo hi </dev/null >"$output" 2>&1 ||
    status=$?
  if ((status != 0)); then
    fail "$label: runs on a Monday" "exit status $status"
    return
  fi
  local start
  start=$(head -c ${#expected_start} "$output"; echo x)
  start=${start%x}
  if [[ $start != "$expected_start" ]]; then
    fail "$label: runs on a Monday" "output begins $(printf '%q' "$(head -c 120 "$output")")"
    return
  fi
  if [[ $(tail -c 2 "$output" | od -An -tx1 | tr -d ' \n') != 0d0a ]]; then
    fail "$label: runs on a Monday" "the last line does not end with CR LF"
    return
  fi
  pass "$label: runs on a Monday and writes the expected bytes"
}

# Renders a manual page (plain or compressed) and checks its name line and the version in its
# footer; groff and mandoc, where installed, must have nothing to say about it.
check_page_renders() {
  local label=$1 page=$2 rendered=$scratch/page.txt
  local source=$page
  if [[ $page == *.gz ]]; then
    source=$scratch/page.1
    gzip -dc "$page" >"$source"
  fi
  if command -v man >/dev/null; then
    if ! MANWIDTH=80 man -l "$page" >"$rendered" 2>"$scratch/page.err" || [[ -s $scratch/page.err ]]; then
      fail "$label: man renders the page" "$(head -c 200 "$scratch/page.err")"
    elif ! grep -q 'quelb - run a command only on the days of a schedule' "$rendered"; then
      fail "$label: man renders the page" "no NAME line in the rendered text"
    elif ! grep -qE "^quelb $version +[0-9]{4}-[0-9]{2}-[0-9]{2} +QUELB\(1\)$" "$rendered"; then
      fail "$label: man renders the page" "the footer does not name quelb $version: $(tail -n 1 "$rendered")"
    else
      pass "$label: man renders the page, version $version in the footer"
    fi
  else
    skip "$label: the page renders" "man is not installed (Debian package man-db)"
  fi
  if command -v groff >/dev/null; then
    if groff -man -ww -z "$source" 2>"$scratch/page.err" && [[ ! -s $scratch/page.err ]]; then
      pass "$label: groff formats the page without warnings"
    else
      fail "$label: groff formats the page" "$(head -c 200 "$scratch/page.err")"
    fi
  else
    skip "$label: groff formats the page" "groff is not installed (Debian package groff-base)"
  fi
  if command -v mandoc >/dev/null; then
    if mandoc -T lint "$source" >"$scratch/page.err" 2>&1; then
      pass "$label: mandoc -T lint finds nothing"
    else
      fail "$label: mandoc -T lint" "$(head -c 300 "$scratch/page.err")"
    fi
  else
    skip "$label: mandoc -T lint" "mandoc is not installed (Debian package mandoc)"
  fi
}

# The completion scripts and the copyright file under the share directory $2.
check_shared_files() {
  local label=$1 share=$2 path
  for path in bash-completion/completions/quelb zsh/vendor-completions/_quelb \
    fish/vendor_completions.d/quelb.fish doc/quelb/copyright; do
    check "$label: share/$path is there" test -f "$share/$path"
  done
}

# zsh finds the installed completion for quelb once README's fpath line, written for
# ~/.local, names the prefix $1.
check_zsh_fpath_line() {
  local prefix=$1 line found
  if ! command -v zsh >/dev/null; then
    skip "install: README's fpath line shows zsh the completion" "zsh is not installed (Debian package zsh)"
    return
  fi
  line=$(grep -m1 -o '^fpath=(~/\.local/.*' "$root/README.md" || true)
  if [[ -z $line ]]; then
    fail "install: README's fpath line shows zsh the completion" "no fpath=(~/.local/... line in README.md"
    return
  fi
  found=$(HOME=$scratch zsh -f -c "${line//\~\/.local/$prefix}
    autoload -Uz compinit && compinit -u -d $scratch/zcompdump && print -r -- \$_comps[quelb]")
  check "install: README's fpath line shows zsh the completion ($found)" test "$found" = _quelb
}

# lintian --pedantic: every tag it reports, of any level, must be overridden with a reason in
# the package; an error or warning can be neither.
check_lintian() {
  local deb=$1 report=$scratch/lintian.txt
  if ! command -v lintian >/dev/null; then
    skip "deb: lintian --pedantic" "lintian is not installed (Debian package lintian)"
    return
  fi
  if ! lintian --pedantic --display-info --fail-on none "$deb" >"$report" 2>"$scratch/lintian.err"; then
    fail "deb: lintian --pedantic runs" "$(head -c 300 "$scratch/lintian.err")"
    return
  fi
  local tags
  tags=$(grep -E '^[EWIP]: ' "$report" || true)
  if [[ -n $tags ]]; then
    fail "deb: lintian --pedantic reports nothing that is not overridden" "$(tr '\n' ';' <<<"$tags")"
  else
    pass "deb: lintian --pedantic reports nothing that is not overridden"
  fi
}

# (a) cmake --install, stripped as README's line installs it, into ~/.local of a home of its own
home=$scratch/home
prefix=$home/.local
if cmake --install "$build_dir" --prefix "$prefix" --strip >"$scratch/install.log" 2>&1; then
  pass "cmake --install --strip into a fresh prefix"
else
  fail "cmake --install --strip into a fresh prefix" "$(tail -n 5 "$scratch/install.log")"
fi
check "install: bin/quelb is an executable" test -x "$prefix/bin/quelb"
no_debugging_information() { ! readelf -S "$1" | grep -q '\.debug_'; }
check "install: bin/quelb carries no debugging information" no_debugging_information "$prefix/bin/quelb"
check "install: share/man/man1/quelb.1 is there" test -f "$prefix/share/man/man1/quelb.1"
if [[ -x $prefix/bin/quelb ]]; then check_monday_run "install" "$prefix/bin/quelb"; fi
if [[ -f $prefix/share/man/man1/quelb.1 ]]; then
  check_page_renders "install" "$prefix/share/man/man1/quelb.1"
fi
check_shared_files "install" "$prefix/share"
check_zsh_fpath_line "$prefix"

# (b) cpack -G DEB; the package goes to a scratch directory, not into the build tree.
package_dir=$scratch/package
if (cd "$build_dir" && cpack -G DEB -B "$package_dir") >"$scratch/cpack.log" 2>&1; then
  pass "cpack -G DEB"
else
  fail "cpack -G DEB" "$(tail -n 5 "$scratch/cpack.log")"
fi
shopt -s nullglob
packages=("$package_dir"/*.deb)
shopt -u nullglob
if ((${#packages[@]} != 1)); then
  fail "cpack made one .deb" "found ${#packages[@]}"
else
  deb=${packages[0]}
  pass "cpack made $(basename "$deb")"

  field() { dpkg-deb -f "$deb" "$1" 2>/dev/null; }
  package_name=$(field Package)
  depends=$(field Depends)
  check "deb: Package is quelb ($package_name)" test "$package_name" = quelb
  check "deb: Version is the project's ($(field Version))" test "$(field Version)" = "$version"
  check "deb: Depends names libc6 ($depends)" grep -qE '(^|[ ,])libc6( |,|$)' <<<"$depends"
  # libstdc++, libgcc and unibilium are linked into the program.
  names_no_linked_library() { ! grep -qE 'libstdc\+\+|libgcc|unibilium|libtinfo' <<<"$1"; }
  check "deb: Depends names no libstdc++, libgcc, unibilium or libtinfo" names_no_linked_library "$depends"

  unpacked=$scratch/unpacked
  if dpkg-deb -x "$deb" "$unpacked"; then
    pass "dpkg-deb -x unpacks the package"
  else
    fail "dpkg-deb -x unpacks the package"
  fi
  check "deb: usr/bin/quelb is an executable" test -x "$unpacked/usr/bin/quelb"
  check "deb: usr/share/man/man1/quelb.1.gz is a gzip file" \
    gzip -t "$unpacked/usr/share/man/man1/quelb.1.gz"
  if [[ -x $unpacked/usr/bin/quelb ]]; then check_monday_run "deb" "$unpacked/usr/bin/quelb"; fi
  if [[ -f $unpacked/usr/share/man/man1/quelb.1.gz ]]; then
    check_page_renders "deb" "$unpacked/usr/share/man/man1/quelb.1.gz"
  fi
  check_shared_files "deb" "$unpacked/usr/share"
  changelog=$unpacked/usr/share/doc/quelb/changelog.gz
  if gzip -t "$changelog" 2>/dev/null &&
    [[ $(gzip -dc "$changelog" | head -n 1) == "quelb ($version) "* ]]; then
    pass "deb: usr/share/doc/quelb/changelog.gz begins with version $version"
  else
    fail "deb: usr/share/doc/quelb/changelog.gz begins with version $version"
  fi
  check_lintian "$deb"
fi

# (c) README's removal of the install, run where README runs it, after cpack wrote its own list
# of the package's /usr files to the build tree's install_manifest.txt. Its rm removes only what
# lies under the scratch directory and names any other path it was handed.
check_readme_removal() {
  local line
  line=$(grep -m1 -E '^cmake --install build --prefix ~/\.local .*xargs .*rm' "$root/README.md" || true)
  if [[ -z $line ]]; then
    fail "remove: README shows how to remove the install" "no 'cmake --install build --prefix ~/.local ... xargs ... rm' line in README.md"
    return
  fi
  mkdir -p "$scratch/readme" "$scratch/guard"
  ln -sfn "$build_dir" "$scratch/readme/build"
  cat >"$scratch/guard/rm" <<'EOF'
#!/bin/sh
for path in "$@"; do
  case $path in
    -*) ;;
    "$QUELB_SCRATCH"/*) /bin/rm -- "$path" ;;
    *) echo "$path" >>"$QUELB_SCRATCH/removed-outside"; status=1 ;;
  esac
done
exit "${status:-0}"
EOF
  chmod +x "$scratch/guard/rm"
  (cd "$scratch/readme" && HOME=$home QUELB_SCRATCH=$scratch PATH=$scratch/guard:$PATH bash -c "$line") \
    >"$scratch/remove.log" 2>&1 || true
  local left outside
  left=$(find "$prefix" -type f -printf '%P ' 2>/dev/null)
  outside=
  if [[ -f $scratch/removed-outside ]]; then outside=$(tr '\n' ' ' <"$scratch/removed-outside"); fi
  check "remove: README's removal after cpack removes every installed file (left: ${left:-none})" test -z "$left"
  check "remove: README's removal after cpack removes nothing else (asked: ${outside:-nothing})" test -z "$outside"
}
if [[ -d $prefix ]]; then check_readme_removal; fi

finish_checks install
