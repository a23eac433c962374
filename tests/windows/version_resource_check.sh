#!/usr/bin/env bash
# Reads the version resource of a quelb.exe back with windres and holds it to what the Linux
# program's --version says: the file and product version, the copyright, and the names that
# Windows shows among the file's properties.
#
#   bash tests/windows/version_resource_check.sh build-windows/quelb.exe build/quelb
set -euo pipefail
source "$(dirname "$0")/../check_report.sh"

exe=$1
linux=$2
if ! resource=$(x86_64-w64-mingw32-windres --input-format=coff --output-format=rc -i "$exe"); then
  fail "$exe's version resource" "windres cannot read one"
  finish_checks "version resource"
fi
version=$("$linux" --version | sed -n '1s/^quelb //p')
copyright=$("$linux" --version | sed -n 2p)
IFS=. read -r major minor <<<"$version"

expected=(
  "FILEVERSION $major, $minor, 0, 0"
  "PRODUCTVERSION $major, $minor, 0, 0"
  "VALUE \"FileVersion\", \"$version\""
  "VALUE \"ProductVersion\", \"$version\""
  "VALUE \"LegalCopyright\", \"$copyright\""
  "VALUE \"ProductName\", \"QUELB\""
  "VALUE \"OriginalFilename\", \"quelb.exe\""
  "VALUE \"FileDescription\", \"quelb - run a command only on the days of a schedule\""
  "VALUE \"CompanyName\", \"Bramblecote Software\""
  "VALUE \"Translation\", 0x409, 1200"
)
for line in "${expected[@]}"; do
  if grep -qF -- "$line" <<<"$resource"; then
    pass "$exe's version resource: $line"
  else
    fail "$exe's version resource" "no $line"
  fi
done
finish_checks "version resource"
