#pragma once

// Splits T-SQL text into tokens. Working on tokens, not on the raw text, keeps
// literals such as 'it''s', ':x' or '--' and names inside them out of every
// rewrite.

#include <QList>
#include <QString>

namespace zef::sqldialect {

struct TSqlToken {
    enum class Type {
        Word,       // bare identifier or keyword, as written
        QuotedName, // [..] or ".." identifier, text without the delimiters
        String,     // '..' or N'..' literal, text unescaped
        Number,     // numeric literal, as written
        Bind,       // :name, text is the name without ':'
        Symbol,     // ( ) , . ; * / + - = <> != < > <= >=
        End
    };
    Type type = Type::End;
    QString text;
    int position = 0; // offset in the statement, for messages

    bool isWord(const char *keyword) const; // case-insensitive keyword test
    bool isSymbol(const char *symbol) const;
};

// Throws SqlDialectError for an unterminated literal, a variable (@x), a
// temporary table (#t) or a character the program's statements do not use.
QList<TSqlToken> tokenizeTSql(const QString &sql);

} // namespace zef::sqldialect
