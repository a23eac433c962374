#!/usr/bin/env bash
# Builds the fuzz targets through CMake (-DQUELB_FUZZ=ON) with clang's libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer, and runs each for SECONDS seconds (60 by default), starting from the seeds in fuzz/seeds/ and
# the tokens in fuzz/<target>.dict. The working corpus and any crash inputs go to build-fuzz/.
# Exits non-zero on any finding.
#
#   fuzz/run.sh [SECONDS [TARGET...]]     targets: placing schedule (both by default)
#
# A crash input is replayed with: build-fuzz/<target>_fuzz build-fuzz/artifacts/<target>/crash-...
set -euo pipefail

seconds=${1:-60}
if ! [[ $seconds =~ ^[0-9]+$ ]] || ((seconds == 0)); then
  echo "usage: $0 [SECONDS [TARGET...]]  (seconds per target, default 60)" >&2
  exit 2
fi
shift $(($# > 0 ? 1 : 0))
targets=("$@")
((${#targets[@]} > 0)) || targets=(placing schedule)
for target in "${targets[@]}"; do
  if [[ $target != placing && $target != schedule ]]; then
    echo "unknown target $target: the targets are placing and schedule" >&2
    exit 2
  fi
done

root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build-fuzz
cxx=${CXX_FUZZ:-clang++}
packages="clang libclang-rt-14-dev"

if ! command -v "$cxx" >/dev/null; then
  echo "$cxx not found. Install the Debian packages: sudo apt-get install $packages" >&2
  exit 1
fi
# The targets build through CMake, with the flags the program's own build states.
echo "== building the fuzz targets"
mkdir -p "$out"
cmake -S "$root" -B "$out" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUELB_FUZZ=ON -DQUELB_TESTS=OFF -DQUELB_WERROR=ON >"$out/configure.log" 2>&1 || {
  cat "$out/configure.log" >&2
  echo "cannot configure the fuzz build with $cxx: install the Debian packages: sudo apt-get install $packages" >&2
  exit 1
}
cmake --build "$out" -j "$(nproc)" --target "${targets[@]/%/_fuzz}" >"$out/build.log" 2>&1 || {
  tail -n 40 "$out/build.log" >&2
  echo "the fuzz targets do not build; is libFuzzer's runtime there? sudo apt-get install $packages" >&2
  exit 1
}

status=0
run() {
  local target=$1
  local max_len
  case $target in
    placing) max_len=4096 ;;  # many pieces, each up to 255 bytes
    schedule) max_len=512 ;;  # the date and a command line of a few hundred bytes
  esac
  local corpus=$out/corpus/$target
  local artifacts=$out/artifacts/$target
  mkdir -p "$corpus" "$artifacts"
  echo "== fuzzing $target for $seconds s"
  if ! "$out/${target}_fuzz" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
    -print_final_stats=1 -dict="$root/fuzz/$target.dict" -artifact_prefix="$artifacts/" \
    "$corpus" "$root/fuzz/seeds/$target" \
    2>"$out/$target.log"; then
    tail -n 60 "$out/$target.log" >&2
    echo "== $target FOUND A FAULT: see $out/$target.log and $artifacts/" >&2
    status=1
    return
  fi
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added)' \
    "$out/$target.log" || true
  grep -E '^#[0-9]+.*DONE' "$out/$target.log" || true
}

for target in "${targets[@]}"; do
  run "$target"
done
if ((status == 0)); then echo "== no findings"; fi
exit "$status"
