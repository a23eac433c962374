#!/bin/bash
# Runs Windows test programs under wine64, headless and quickly: one wine prefix per build tree,
# created once, a wine server kept alive between runs, and today's date faked in the Windows
# program without any switch in the program (libfaketime preloaded into wine).
#
#   wine.sh wine                    print the path of the wine64 loader
#   wine.sh prepare PREFIX          create the prefix if it is not there yet (about 10 s, 700 MB),
#                                   with no ComSpec of its own
#   wine.sh start PREFIX [SECONDS]  prepare, then start the server and wine's own background
#                                   processes; the server stays SECONDS after its last client
#                                   (default: until stop)
#   wine.sh stop PREFIX             end the server and every wine process of the prefix
#   wine.sh run [--prefix PREFIX] [--date YYYY-MM-DD] PROGRAM [ARG...]
#                                   run PROGRAM (a .exe) and exit with its status; starts the
#                                   server first (for QUELB_WINE_PERSIST seconds, default 120)
#                                   when none runs
#
# PREFIX defaults to $WINEPREFIX. WINE and WINESERVER override where the loader and the server
# are looked for.
set -euo pipefail

readonly faketime_lib=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1

die() {
  echo "wine.sh: $*" >&2
  exit 125
}

find_tool() {  # NAME FALLBACK
  if command -v "$1" >/dev/null 2>&1; then
    command -v "$1"
  elif [[ -x $2 ]]; then
    echo "$2"
  else
    die "$1 not found: install the Debian package wine64"
  fi
}

# Debian's wine64 package leaves its loader out of PATH.
wine=${WINE:-$(find_tool wine64 /usr/lib/wine/wine64)}
wineserver=${WINESERVER:-$(find_tool wineserver /usr/lib/wine/wineserver)}

# Without its preloader (Debian's wine64 only suggests the package) the loader takes the
# addresses wine needs only after the C library and the preloaded date-faking library are
# mapped, and the kernel places the loader's heap anywhere in the gigabyte above it: about one
# start in a few thousand then finds the heap where wine maps its shared user data page and
# fails ("failed to map the shared user data: c0000018"), before the program runs. The
# preloader takes those addresses before anything else is mapped.
need_preloader() {
  local loader
  loader=$(realpath -- "$wine")
  [[ -x $loader-preloader ]] ||
    die "$loader-preloader not found: install the Debian package wine64-preloader"
}

use_prefix() {
  [[ -n ${1:-} ]] || die "no wine prefix given and WINEPREFIX is not set"
  WINEPREFIX=$(realpath -m -- "$1")
  export WINEPREFIX
  # Without a display wine stays on the console; without the overrides a new prefix would try
  # to install Mono and Gecko and menu entries.
  unset DISPLAY WAYLAND_DISPLAY
  export WINEDEBUG=${WINEDEBUG:--all}
  export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}
}

# Runs the rest under an exclusive lock of the prefix, so that parallel tests create it and
# start its server once. Whatever wine starts under the lock must not inherit the lock's
# descriptor (9>&-): the server would hold the lock for as long as it lives.
locked() {
  mkdir -p -- "$(dirname -- "$WINEPREFIX")"
  (
    flock 9
    "$@"
  ) 9>"$WINEPREFIX.lock"
}

# The prefix is ready when it was made by wine's current version (.update-timestamp, which wine
# renews when it updates a prefix) and ComSpec was taken out after that.
prepare_unlocked() {
  local ready=$WINEPREFIX/.quelb-ready
  if [[ -f $ready && -f $WINEPREFIX/.update-timestamp ]] &&
    cmp -s -- "$ready" "$WINEPREFIX/.update-timestamp"; then
    return 0
  fi
  local key='HKLM\System\CurrentControlSet\Control\Session Manager\Environment' fresh=
  if [[ ! -f $WINEPREFIX/system.reg ]]; then
    rm -rf -- "$WINEPREFIX"
    "$wine" wineboot --init </dev/null >"$WINEPREFIX.log" 2>&1 9>&- || true
    fresh=1
  fi
  # wine's registry sets ComSpec for every program, whatever the Unix environment says. Without
  # it a COMSPEC given from Linux reaches the program as it stands, and none means none.
  "$wine" reg delete "$key" /v ComSpec /f </dev/null >>"$WINEPREFIX.log" 2>&1 9>&- || true
  if [[ -n $fresh ]]; then
    "$wineserver" --wait </dev/null >>"$WINEPREFIX.log" 2>&1 9>&- || true  # writes system.reg
  fi
  if "$wine" reg query "$key" /v ComSpec </dev/null >>"$WINEPREFIX.log" 2>&1 9>&- ||
    [[ ! -f $WINEPREFIX/system.reg || ! -f $WINEPREFIX/.update-timestamp ]]; then
    cat -- "$WINEPREFIX.log" >&2
    die "could not prepare the wine prefix $WINEPREFIX"
  fi
  cp -- "$WINEPREFIX/.update-timestamp" "$ready"
}

# Starts a server unless one runs. wine's background processes (services.exe, explorer.exe,
# ...) are started here too, by a client whose descriptors lead nowhere: started by a test
# program they would inherit its standard error and hold the test's pipes or terminal open.
start_unlocked() {  # [SECONDS]
  prepare_unlocked
  local status=0
  "$wineserver" "--persistent${1:+=$1}" </dev/null >/dev/null 2>&1 9>&- || status=$?
  case $status in
    0) "$wine" cmd.exe /c exit 0 </dev/null >/dev/null 2>&1 9>&- || die "wine does not start" ;;
    2) ;;  # already running
    *) die "the wine server does not start (status $status)" ;;
  esac
}

command=${1:-}
[[ $# -gt 0 ]] && shift
case $command in
  wine)
    need_preloader
    echo "$wine"
    ;;
  prepare)
    need_preloader
    use_prefix "${1:-${WINEPREFIX:-}}"
    locked prepare_unlocked
    ;;
  start)
    need_preloader
    use_prefix "${1:-${WINEPREFIX:-}}"
    locked start_unlocked "${2:-}"
    ;;
  stop)
    use_prefix "${1:-${WINEPREFIX:-}}"
    if [[ -d $WINEPREFIX ]]; then
      "$wineserver" --kill </dev/null >/dev/null 2>&1 || true
      "$wineserver" --wait </dev/null >/dev/null 2>&1 || true
    fi
    ;;
  run)
    prefix=${WINEPREFIX:-}
    date=
    while [[ $# -gt 0 ]]; do
      case $1 in
        --prefix) prefix=${2:?}; shift 2 ;;
        --date) date=${2:?}; shift 2 ;;
        --) shift; break ;;
        *) break ;;
      esac
    done
    [[ $# -gt 0 ]] || die "run: no program given"
    need_preloader
    use_prefix "$prefix"
    locked start_unlocked "${QUELB_WINE_PERSIST:-120}"
    if [[ -n $date ]]; then
      [[ $date =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] || die "the date must be YYYY-MM-DD, not '$date'"
      [[ -r $faketime_lib ]] || die "$faketime_lib missing: install the Debian package libfaketime"
      # GetLocalTime reads the clock in the program's own process, so the server need not be
      # faked. Faked file times would make wine take its own files for new and update the
      # prefix (5 s) on every start: NO_FAKE_STAT keeps them true.
      export LD_PRELOAD=$faketime_lib FAKETIME="@$date 12:00:00" NO_FAKE_STAT=1
    fi
    exec "$wine" "$@"
    ;;
  *)
    sed -n '6,20s/^# \{0,1\}//p' "$0" >&2
    exit 125
    ;;
esac
