#!/usr/bin/env bash
# Builds quelb and runs every test: the unit and end-to-end suites once in a normal build and
# once under AddressSanitizer and UndefinedBehaviorSanitizer, the static checks, the install
# and package check, and a minute of fuzzing for each fuzz target. Installs what it needs
# with apt-get when run as root; otherwise says what to install.
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake make g++ libunibilium-dev ncurses-base ncurses-term ncurses-bin libgtest-dev libgmock-dev libvterm-dev faketime tzdata
  clang-format clang-tidy dpkg-dev groff-base clang libclang-rt-14-dev
  lintian mandoc man-db bash-completion zsh fish locales python3
  g++-mingw-w64-x86-64-posix wine64 wine64-preloader googletest libfaketime)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
if ((${#missing[@]} > 0)); then
  if [[ $(id -u) -eq 0 ]]; then
    echo "== installing the Debian packages the tests need: ${missing[*]}"
    apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
  else
    echo "The tests need these Debian packages: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi

jobs=$(nproc)
# The tests are turned on by name: a tree first built by README's command keeps them off.
run_suite() {
  local dir=$1
  shift
  echo "== $dir: $*"
  cmake -S . -B "$dir" -DQUELB_TESTS=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$jobs"
}

# The Windows program joins this build's tests only once it is built, further down.
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELB_WERROR=ON -DQUELB_WINDOWS_BINARY=

# The optimiser's own warnings show at -O3 alone: the program, not its tests, built once so.
echo "== build-release: the program alone, Release, warnings as errors"
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DQUELB_WERROR=ON -DQUELB_TESTS=OFF >/dev/null
cmake --build build-release -j "$jobs" --target quelb
# A run's start-up binds only what the run calls: an object with a destructor, or one made at its
# first use, brings the C++ runtime's exit handlers, its locks and its unwinder into the start-up
# of every run (about 10,000 instructions, 8 % of a refusal).
if runtime=$(nm -D --undefined-only build-release/quelb | grep -E ' (__cxa_atexit|_dl_find_object|__pthread_key_create)@'); then
  echo "quelb binds the C++ runtime's exit handlers or unwinder at start-up: $runtime" >&2
  exit 1
fi

echo "== install and package"
QUELB_FAKETIME_LIBRARY=$(sed -n 's/^FAKETIME_LIBRARY:FILEPATH=//p' build/CMakeCache.txt)
export QUELB_FAKETIME_LIBRARY
bash tests/install_check.sh build

echo "== README's first command, in the C, a German and a French locale"
bash tests/readme_check.sh build

echo "== shell completion: bash, zsh and fish"
bash tests/completion_check.sh

echo "== static checks: clang-format, then clang-tidy on every unit of the build's compilation database"
mapfile -t sources < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find app host schedule util tests fuzz -name '*.cpp' -o -name '*.h')
clang-format --dry-run -Werror "${sources[@]}"
# run-clang-tidy names each unit as it starts it; the compiler's own counts are left out.
run-clang-tidy -p build -quiet -j "$jobs" "^$(pwd)/(app|host|schedule|util|tests)/" 2>&1 |
  { grep -v -e 'warnings generated' -e '^Suppressed' -e 'Use -header-filter' -e 'NOLINT' -e '^$' || true; }

run_suite build-sanitize -DCMAKE_BUILD_TYPE=Debug -DQUELB_SANITIZE=ON -DQUELB_WERROR=ON

echo "== fuzzing"
bash fuzz/run.sh 60
echo "== Windows: the cross build (MinGW-w64) and its unit tests under wine"
# Whatever happens, no wine server of the cross build's prefix is left running.
trap 'bash tests/windows/wine.sh stop build-windows/wineprefix' EXIT
run_suite build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELB_WERROR=ON
# The Windows sources are in the cross build's compilation database only: clang-tidy reads them
# as the MinGW-w64 target, with that compiler's C++ library. A `const HANDLE` is the system's
# own way to keep a handle unchanged (HANDLE is an opaque void*): misplaced-const is left out.
mingw_cxx=$(echo | x86_64-w64-mingw32-g++-posix -E -x c++ -v - 2>&1 | sed -n 's|^ \(/.*/include/c++\)$|\1|p')
run-clang-tidy -p build-windows -quiet -j "$jobs" -checks=-misc-misplaced-const \
  -extra-arg=--target=x86_64-w64-mingw32 \
  -extra-arg=-nostdinc++ -extra-arg="-isystem$mingw_cxx" \
  -extra-arg="-isystem$mingw_cxx/x86_64-w64-mingw32" -extra-arg="-isystem$mingw_cxx/backward" \
  "^$(pwd)/(app|host|schedule|util|tests)/.*_win32" 2>&1 |
  { grep -v -e 'warnings generated' -e '^Suppressed' -e 'Use -header-filter' -e 'NOLINT' -e '^$' || true; }
# One self-contained program: nothing but the system's own DLLs.
imports=$(x86_64-w64-mingw32-objdump -p build-windows/quelb.exe | sed -n 's/^\tDLL Name: //p' | sort -u)
if [[ $imports != $'KERNEL32.dll\nmsvcrt.dll' ]]; then
  echo "quelb.exe needs DLLs beyond the system's own: $imports" >&2
  exit 1
fi
(cd build-windows && cpack -G ZIP >/dev/null)
# What a Windows user unpacks: one folder, Windows texts in ASCII with CR LF line ends, and a
# quelb.exe whose version resource says what --version says.
bash tests/windows/package_check.sh build-windows/quelb-*-win64.zip build/quelb | grep -v "^PASS: "

echo "== Windows: quelb.exe under wine against the Linux program, end to end"
cmake -S . -B build -DQUELB_WINDOWS_BINARY="$(pwd)/build-windows/quelb.exe" >/dev/null
cmake --build build -j "$jobs"
run-clang-tidy -p build -quiet -j "$jobs" "^$(pwd)/tests/windows/" 2>&1 |
  { grep -v -e 'warnings generated' -e '^Suppressed' -e 'Use -header-filter' -e 'NOLINT' -e '^$' || true; }
ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs" -L windows
echo "== all tests passed"
