#include "exports/AnsiEncoder.h"

#include "platform/CodePage.h"

#include <QString>

#include <mutex>

namespace zef::exports {

namespace {

// The table of a code page, or an empty one when the page is not single-byte.
std::vector<unsigned char> buildTable()
{
    QByteArray bytes;
    for (int b = 1; b <= 0xFF; ++b)
        bytes += char(b);
    const QString decoded = CodePage::fromAnsi(bytes);
    // A double-byte page joins a lead byte with the byte after it.
    QByteArray pairs;
    for (int b = 0x80; b <= 0xFF; ++b)
        pairs += char(b) + QByteArray("A");
    if (decoded.size() != bytes.size() || CodePage::fromAnsi(pairs).size() != pairs.size())
        return {};
    // Only what converts back to its own byte goes in the table.
    const QByteArray back = CodePage::toAnsi(decoded);
    if (back.size() != bytes.size())
        return {};
    std::vector<unsigned char> table(0x10000, 0);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char16_t unit = decoded.at(i).unicode();
        const bool standIn = unit == u'?' && bytes.at(i) != '?';
        if (!standIn && !QChar::isSurrogate(unit) && back.at(i) == bytes.at(i) && table[unit] == 0)
            table[unit] = static_cast<unsigned char>(bytes.at(i));
    }
    return table;
}

} // namespace

std::unique_ptr<AnsiEncoder> AnsiEncoder::forCurrentCodePage()
{
    static std::mutex mutex;
    static QByteArray tableName;
    static std::vector<unsigned char> table;
    std::lock_guard lock(mutex);
    const QByteArray name = CodePage::ansiName();
    if (name != tableName || table.empty()) {
        table = buildTable();
        tableName = name;
    }
    if (table.empty())
        return nullptr;
    return std::unique_ptr<AnsiEncoder>(new AnsiEncoder(table));
}

qsizetype AnsiEncoder::append(QByteArray &out, QStringView text)
{
    qsizetype standIns = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        // The run of characters in the table, written in place.
        const qsizetype start = out.size();
        out.resize(start + (n - i));
        char *bytes = out.data() + start;
        qsizetype written = 0;
        for (; i < n; ++i) {
            const char16_t unit = text[i].unicode();
            const unsigned char byte = unit < 0x80 ? static_cast<unsigned char>(unit) : m_table[unit];
            if (byte == 0 && unit != 0)
                break;
            bytes[written++] = char(byte);
        }
        out.resize(start + written);
        if (i == n)
            break;
        // A character beyond the table: one code point, a pair of surrogates included.
        const char16_t unit = text[i].unicode();
        const qsizetype length =
            QChar::isHighSurrogate(unit) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode()) ? 2 : 1;
        standIns += appendConverted(out, text.mid(i, length));
        i += length;
    }
    return standIns;
}

qsizetype AnsiEncoder::appendConverted(QByteArray &out, QStringView character)
{
    const char32_t key = character.size() == 2 ? QChar::surrogateToUcs4(character[0], character[1])
                                               : char32_t(character[0].unicode());
    auto found = m_converted.constFind(key);
    if (found == m_converted.constEnd())
        found = m_converted.insert(key, CodePage::toAnsi(character.toString()));
    out += *found;
    return *found == "?" ? 1 : 0;
}

} // namespace zef::exports
