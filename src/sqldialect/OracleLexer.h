#pragma once

// Splits Oracle SQL text into tokens. Working on tokens, not on the raw text,
// keeps literals such as 'it''s', ':x' or '--' and names inside them out of
// every rewrite.

#include <QList>
#include <QString>

namespace zef::sqldialect {

struct OracleToken {
    enum class Type {
        Word,       // bare identifier or keyword, as written
        QuotedName, // "..." identifier, text without the quotes
        String,     // '...' literal, text unescaped
        Number,     // numeric literal, as written
        Bind,       // :name, text is the name without ':'
        Symbol,     // operator or punctuation: ( ) , . ; @ * / + - || = <> != ^= < > <= >=
        End
    };
    Type type = Type::End;
    QString text;
    int position = 0; // offset in the statement, for messages

    bool isWord(const char *keyword) const; // case-insensitive keyword test
    bool isSymbol(const char *symbol) const;
    QString upper() const { return text.toUpper(); }
};

// Throws SqlDialectError for an unterminated literal or a character Oracle SQL does not use.
QList<OracleToken> tokenizeOracle(const QString &sql);

} // namespace zef::sqldialect
