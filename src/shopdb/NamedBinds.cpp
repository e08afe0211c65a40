/*
 * Walks the statement one character at a time and collects the names after a ":", each name once,
 * in order of first use. Quoted text is skipped by skipQuoted, and comments are skipped up to
 * their end.
 */
#include "shopdb/NamedBinds.h"

namespace zef {

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Index just past the quoted text that starts at i (MySQL: a backslash
// escapes the next character, a doubled quote stands for one).
qsizetype skipQuoted(const QString &sql, qsizetype i)
{
    const QChar quote = sql.at(i);
    ++i;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        // A backslash escapes the next character inside '...' and "...", but not inside `...`.
        if (c == u'\\' && quote != u'`') {
            i += 2;
            continue;
        }
        if (c == quote) {
            // A doubled quote stays inside the text, so 'it''s' is read as one string.
            if (i + 1 < sql.size() && sql.at(i + 1) == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    // A quote with no closing partner runs to the end of the statement.
    return i;
}

} // namespace

QStringList namedBindsIn(const QString &sql)
{
    QStringList names;
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"' || c == u'`') {
            i = skipQuoted(sql, i);
        } else if (c == u'-' && sql.mid(i, 2) == QLatin1String("--")) {
            const qsizetype end = sql.indexOf(u'\n', i);
            i = end < 0 ? sql.size() : end + 1;
        } else if (c == u'/' && sql.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? sql.size() : end + 2;
        } else if (c == u':' && i + 1 < sql.size() && isNameStart(sql.at(i + 1)) &&
                   (i == 0 || sql.at(i - 1) != u':')) {
            qsizetype end = i + 1;
            // Letters, digits and "_" continue the name, so ":id_sklad," yields "id_sklad".
            while (end < sql.size() && isNamePart(sql.at(end)))
                ++end;
            const QString name = sql.mid(i + 1, end - i - 1);
            if (!names.contains(name))
                names << name;
            i = end;
        } else {
            ++i;
        }
    }
    return names;
}

} // namespace zef
