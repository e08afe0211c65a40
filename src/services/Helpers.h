#pragma once

#include <QString>

namespace zef {

class RegionalFormat;

// Folds Slovak and Czech diacritics to plain lower-case letters (Žltý ČAJ ->
// zlty cAJ); every other character stays.
QString BezDiakritiky(const QString &retazec);

// R + G*256 + B*65536, each component cut to its low 8 bits.
quint32 RGBToColor(int r, int g, int b);

// True when the text converts to a floating-point number in the regional format.
bool SkontrolujCiJeCislo(const QString &text, const RegionalFormat &format);

// Rewrites a text file (BOM-selected or ANSI) as UTF-8 with one byte-order
// mark, each line ended CR LF. Throws FileError.
void ConvertANSIFileToUTF8File(const QString &AInputFileName, const QString &AOutputFileName);

} // namespace zef
