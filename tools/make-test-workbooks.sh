#!/usr/bin/env bash
# Turns the flat OpenDocument spreadsheets in tests/workbooks/data into .xls
# and .xlsx with LibreOffice, so that the tests read files of another writer.
# The made files are committed; the tests never need LibreOffice.
#   apt-get install --no-install-recommends libreoffice-calc
set -euo pipefail
cd "$(dirname "$0")/../tests/workbooks/data"
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
for source in *.fods; do
    soffice -env:UserInstallation="file://$profile" --headless --convert-to "xls:MS Excel 97" "$source" >/dev/null
    soffice -env:UserInstallation="file://$profile" --headless --convert-to "xlsx:Calc MS Excel 2007 XML" \
        "$source" >/dev/null
done
ls -l ./*.xls ./*.xlsx
