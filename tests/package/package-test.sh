#!/usr/bin/env bash
# The Debian package as a shop's technician gets it: built from the build
# tree, unpacked into a scratch root (dpkg -x), and used from there through
# its launcher: a demo central database, then an unattended export.
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >/dev/null
deb=$(ls "$scratch"/out/*.deb)
dpkg -x "$deb" "$scratch/root"
dpkg-deb --field "$deb" Depends | grep -q libqt6sql6-sqlite

root=$scratch/root
for f in usr/bin/zef-objednavanie opt/zef-objednavanie/bin/zef opt/zef-objednavanie/bin/zef-centraldb \
         opt/zef-objednavanie/bin/zef-workbook opt/zef-objednavanie/share/zef.ini.example \
         opt/zef-objednavanie/share/README.md usr/share/applications/zef-objednavanie.desktop \
         usr/share/icons/hicolor/scalable/apps/zef-objednavanie.svg; do
  [ -e "$root/$f" ] || { echo "missing in the package: $f"; exit 1; }
done

export ZEF_HOME=$scratch/home
export QT_QPA_PLATFORM=offscreen
launcher=$root/usr/bin/zef-objednavanie

"$launcher" --version | grep -q "ZEF Objednávanie"
# The first start gave the person a folder with the programs and zef.ini.
[ -x "$ZEF_HOME/zef" ] && [ -f "$ZEF_HOME/zef.ini" ]

"$launcher" centraldb create "$ZEF_HOME/zef-central.db" --demo >/dev/null
cat >"$ZEF_HOME/zef.ini" <<'INI'
[ZEF]
Identifikator=1627384950
[CentralDB]
Driver=embedded
Database=zef-central.db
INI
"$launcher" export 6
[ -s "$ZEF_HOME/cennik_automat.csv" ] || { echo "the export wrote no file"; cat "$ZEF_HOME/zef.log"; exit 1; }
echo "package installs and runs"
