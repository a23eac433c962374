#!/usr/bin/env bash
# Unpacks the Windows zip and checks what a Windows user gets: one folder quelb-<version>-win64
# with quelb.exe, README.txt, quelb.txt and COPYRIGHT.txt and nothing else; texts of printable
# ASCII with CR LF line ends; a manual and a README that speak of cmd.exe and COMSPEC and not
# of Linux's shell, signals, terminal or crontab, and give the program's own report as their
# example; and the program's version resource.
#
#   bash tests/windows/package_check.sh build-windows/quelb-1.4-win64.zip build/quelb
set -euo pipefail
here=$(dirname "$0")
source "$here/../check_report.sh"

zip=$(realpath "$1")
linux=$(realpath "$2")
version=$("$linux" --version | sed -n '1s/^quelb //p')
copyright=$("$linux" --version | sed -n 2p)
folder=quelb-$version-win64
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A folder's own entry, which some zip writers add, is no file.
listing=$(cmake -E tar tf "$zip" | grep -v '/$' | sort)
expected=$(printf '%s\n' "$folder/COPYRIGHT.txt" "$folder/README.txt" "$folder/quelb.exe" \
  "$folder/quelb.txt")
if [[ $listing == "$expected" ]]; then
  pass "the zip holds $folder with the program and its three texts alone"
else
  fail "the zip's files" "$(tr '\n' ' ' <<<"$listing")"
fi
(cd "$scratch" && cmake -E tar xf "$zip")

# Printable ASCII, and every line ended by CR LF: no bare LF, no CR but before LF.
for text in README.txt quelb.txt COPYRIGHT.txt; do
  file=$scratch/$folder/$text
  [[ -f $file ]] || continue
  if LC_ALL=C grep -q -P '[^\t\r\n\x20-\x7e]' "$file"; then
    fail "$text is printable ASCII" "$(LC_ALL=C grep -n -m1 -P '[^\t\r\n\x20-\x7e]' "$file")"
  else
    pass "$text is printable ASCII"
  fi
  lines=$(wc -l <"$file")
  crlf=$(LC_ALL=C grep -c $'\r$' "$file" || true)
  crs=$(LC_ALL=C tr -cd '\r' <"$file" | wc -c)
  last=$(tail -c 2 "$file" | od -An -tx1 | tr -d ' \n')
  if ((lines > 0 && crlf == lines && crs == lines)) && [[ $last == 0d0a ]]; then
    pass "$text ends each of its $lines lines with CR LF"
  else
    fail "$text ends each line with CR LF" "$lines lines, $crlf of them CR LF, $crs CRs"
  fi
done

# What a text must say, and what it must not.
says() {
  local text=$1 words=$2
  if grep -qF -- "$words" "$scratch/$folder/$text"; then
    pass "$text says $words"
  else
    fail "$text says $words"
  fi
}
never_says() {
  local text=$1 words=$2
  if grep -qF -- "$words" "$scratch/$folder/$text"; then
    fail "$text leaves out $words" "$(grep -nF -m1 -- "$words" "$scratch/$folder/$text")"
  else
    pass "$text leaves out $words"
  fi
}
for words in '"%COMSPEC%" /C' '%ERRORLEVEL%' '9009' 'cmd.exe' '^&' '%%' 'logon' 'NYNYNYN'; do
  says README.txt "$words"
done
for words in '"%COMSPEC%" /C' 'COMSPEC' 'cmd.exe' '%ERRORLEVEL%' '9009' "quelb $version"; do
  says quelb.txt "$words"
done
for words in 'SHELL' '/bin/sh' 'signal' 'Signal' '/dev/tty' 'terminfo' 'cron' 'TERM' \
  'man quelb' 'terminal' 'the shell' '.sh '; do
  never_says quelb.txt "$words"
  never_says README.txt "$words"
done
says COPYRIGHT.txt "$copyright"
# The example report is the one the program gives, and the manual tells the notation of what
# shows no glyph.
report=$("$linux" YNN </dev/null | tr -d '\r' | grep -m1 ' in module ' || true)
for text in README.txt quelb.txt; do
  says "$text" "${report:-the report of quelb YNN}"
done
says quelb.txt '<U+0009>'

# The packed program is the one whose file properties say what it is.
if bash "$here/version_resource_check.sh" "$scratch/$folder/quelb.exe" "$linux" >"$scratch/resource"; then
  pass "the packed quelb.exe carries its version resource"
else
  fail "the packed quelb.exe carries its version resource" "$(grep FAIL "$scratch/resource" | head -3)"
fi
finish_checks "Windows package"
