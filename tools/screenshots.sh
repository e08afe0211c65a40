#!/usr/bin/env bash
# Photographs the start, order, calculation, overview and card-register pages of the program, running on a
# fresh embedded demo database under Xvfb, as PNG files:
#   tools/screenshots.sh [OUTPUT_FOLDER]        (default: build/screenshots)
# The build folder can be chosen with ZEF_BUILD_DIR (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${ZEF_BUILD_DIR:-build}
out=$(realpath -m "${1:-$build/screenshots}")

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja >/dev/null
fi
ninja -C "$build" -j2 zef zef-centraldb >/dev/null

# The program reads zef.ini beside itself: give it a folder of its own.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/bin/zef" "$work/"
"$build/bin/zef-centraldb" create "$work/zef-central.db" --demo >/dev/null

# A working order of the demo partner (12345), so that the grid shows rows.
db="$work/zef-central.db"
for row in "1,1000,24,0.84" "2,1002,30,0.36" "3,1007,20,2.44" "4,1010,5,1.6" \
           "5,1013,12,0.46" "6,1015,12,1.3" "7,1018,12,3.91" "8,1011,100,0.1"; do
  IFS=, read -r id kod pocet cena <<<"$row"
  "$build/bin/zef-centraldb" sql "$db" \
    "insert into obj (partner,id,kod_id,pocet,cena,celkom,oznacenie) values (12345,$id,$kod,$pocet,$cena,$pocet*$cena,0)" \
    >/dev/null
done

printf '[ZEF]\r\nIdentifikator=1627384950\r\n[CentralDB]\r\nDriver=embedded\r\nDatabase=zef-central.db\r\n[Nastavenia]\r\nLokalizacia=sk_SK\r\n' \
  >"$work/zef.ini"

mkdir -p "$out"
(cd "$work" && xvfb-run -a -s "-screen 0 1280x800x24" ./zef --screenshot "$out")
echo "Screenshots in $out:"
ls -1 "$out"
