# The reporting of the shell-driven checks, sourced by each of them: one PASS, FAIL or SKIP
# line per check, and an ending that exits non-zero when any check failed.
# shellcheck shell=bash

failures=0
pass() { echo "PASS: $1"; }
fail() {
  echo "FAIL: $1${2:+: $2}"
  failures=$((failures + 1))
}
skip() { echo "SKIP: $1${2:+: $2}"; }

# Ends the script: the count of failed checks and status 1, or "all NAME checks passed".
finish_checks() {
  if ((failures > 0)); then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "all $1 checks passed"
}

# Takes the one argument of a check of a built tree, BUILD_DIR, into build_dir as an absolute
# path; anything else is a usage error.
take_build_dir() {
  if (($# != 1)); then
    echo "usage: $0 BUILD_DIR" >&2
    exit 2
  fi
  # shellcheck disable=SC2034 # read by the check that sources this file
  build_dir=$(cd "$1" && pwd)
}

# The date-faking library's shared objects that every faked run of a check is handed by
# FAKETIME_SHARED, made by the built tree's faketime_share into faketime_shared, so that no run
# makes (and may leave behind) a pair named after its own pid, nor fails to start on a file of
# that name that another program left in /dev/shm. The check removes them at its exit with
# remove_faketime_share.
make_faketime_share() {
  if [[ ! -x $build_dir/faketime_share ]]; then
    echo "$0: $build_dir/faketime_share is missing: build the tree with -DQUELB_TESTS=ON" >&2
    exit 2
  fi
  faketime_shared=$("$build_dir/faketime_share" make)
}
remove_faketime_share() {
  if [[ -n ${faketime_shared:-} ]]; then "$build_dir/faketime_share" remove "$faketime_shared"; fi
}
