#pragma once

#include <QByteArray>
#include <QHash>
#include <QStringView>

#include <memory>
#include <vector>

namespace zef::exports {

// The zef.ini code page for a large export file, without a conversion call
// per line. A single-byte code page (the Windows ones the shops use) is
// encoded through a table read once from CodePage; a character the table
// lacks is converted by CodePage on its own and remembered, so the bytes are
// exactly those CodePage::toAnsi gives, its transliteration included.
class AnsiEncoder {
public:
    // The encoder of the current code page; null when the code page is not
    // a single-byte one (the caller then converts through CodePage).
    static std::unique_ptr<AnsiEncoder> forCurrentCodePage();

    // Appends the bytes of text to out; returns how many characters were
    // written as the stand-in "?" because the code page lacks them.
    qsizetype append(QByteArray &out, QStringView text);

private:
    explicit AnsiEncoder(std::vector<unsigned char> table) : m_table(std::move(table)) {}
    qsizetype appendConverted(QByteArray &out, QStringView character);

    // Byte of each UTF-16 unit; 0 = not in the table (U+0000 is written as itself).
    std::vector<unsigned char> m_table;
    QHash<char32_t, QByteArray> m_converted;
};

} // namespace zef::exports
