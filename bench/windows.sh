#!/usr/bin/env bash
# Measures quelb.exe's start-up under wine against a trivial Windows program under the same
# wine, in one hyperfine run: the mean wall time of a refusal run (quelb.exe <another day> true,
# output to /dev/null) divided by that of bench/trivial.c's program. Wine's own start dominates
# both, so only the ratio says anything about the program. It is a benchmark, not a test: run by
# hand, never by CI.
#
#   bash bench/windows.sh [BUILD]    BUILD: the cross build directory (default build-windows,
#                                    configured and built when it holds no quelb.exe)
#
# Environment: BENCH_RUNS (timed runs per command, default 300), BENCH_WARMUP (default 20).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$(realpath -m "${1:-build-windows}")
runs=${BENCH_RUNS:-300}
warmup=${BENCH_WARMUP:-20}
wine_sh=$root/tests/windows/wine.sh
cc=x86_64-w64-mingw32-gcc-posix

missing=()
command -v hyperfine >/dev/null || missing+=(hyperfine)
command -v python3 >/dev/null || missing+=(python3)
command -v "$cc" >/dev/null || missing+=(gcc-mingw-w64-x86-64-posix)
"$wine_sh" wine >/dev/null 2>&1 || missing+=(wine64 wine64-preloader)
if ((${#missing[@]} > 0)); then
  echo "bench: missing tools; install them with: apt-get install ${missing[*]}" >&2
  exit 1
fi

if [[ ! -f $build/quelb.exe ]]; then
  echo "bench: building $build/quelb.exe" >&2
  cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELB_TESTS=OFF >/dev/null
  cmake --build "$build" -j "$(nproc)" --target quelb >/dev/null
fi

tmp=$(mktemp -d)
prefix=$build/wineprefix
trap '"$wine_sh" stop "$prefix"; rm -rf "$tmp"' EXIT
"$cc" -O2 -static -o "$tmp/trivial.exe" bench/trivial.c
# Both run on a server started beforehand, as a warm system has one.
"$wine_sh" start "$prefix"

days=(SUN MON TUE WED THU FRI SAT)
today=$(date +%w)
other=${days[(today + 1) % 7]}
wine=$("$wine_sh" wine)
export WINEPREFIX=$prefix WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY

hyperfine -N --style none --runs "$runs" --warmup "$warmup" --output null \
  --export-json "$tmp/times.json" \
  "$wine $build/quelb.exe $other true" "$wine $tmp/trivial.exe" >&2
read -r refusal trivial refusalMedian trivialMedian < <(python3 bench/hyperfine_times.py "$tmp/times.json")
python3 - "$refusal" "$trivial" "$refusalMedian" "$trivialMedian" <<'PY'
import sys
refusal, trivial, refusal_median, trivial_median = map(float, sys.argv[1:])
print("| measure | value |")
print("|---|---|")
print(f"| mean wall time under wine, refusal run / trivial program | {refusal / trivial:.2f} "
      f"({refusal * 1000:.1f} ms / {trivial * 1000:.1f} ms) |")
print(f"| median, the same | {refusal_median / trivial_median:.2f} "
      f"({refusal_median * 1000:.1f} ms / {trivial_median * 1000:.1f} ms) |")
PY
