#pragma once

// Splits SQL text into tokens, for both dialects the program speaks. Working
// on tokens, not on the raw text, keeps literals such as 'it''s', ':x' or '--'
// and names inside them out of every rewrite.

#include <QList>
#include <QString>
#include <QStringList>

namespace zef::sqldialect {

struct SqlToken {
    enum class Type {
        Word,       // bare identifier or keyword, as written
        QuotedName, // ".." (or [..]) identifier, text without the delimiters
        String,     // '..' (or N'..') literal, text unescaped
        Number,     // numeric literal, as written
        Bind,       // :name, text is the name without ':'
        Symbol,     // operator or punctuation, one of the dialect's symbols
        End
    };
    Type type = Type::End;
    QString text;
    int position = 0; // offset in the statement, for messages

    bool isWord(const char *keyword) const; // case-insensitive keyword test
    bool isSymbol(const char *symbol) const;
};

// Where the two dialects' texts differ. Everything else (comments, '..' with
// doubled quotes, numbers, :binds, the error messages) is the same for both.
struct SqlSyntax {
    const char *name;             // starts every message: "Oracle SQL", "T-SQL"
    const char *symbols;          // operators and punctuation of one character
    const char *pairSymbols;      // of two characters, separated by spaces: "<> != <= >="
    const char *nameChars;        // characters a name may hold besides letters, digits and '_'
    const char *refusedAfterName; // characters refused right after a name (a variable, a temp table)
    bool bracketNames = false;    // [..] names, and "" inside ".." for a quote
    bool nationalText = false;    // N'..' literals
    bool exponents = false;       // 1e5 numbers
    bool variables = false;       // @name and #name are refused by name, not as unknown characters
};

// Throws SqlDialectError for an unterminated literal or a character the dialect does not use.
QList<SqlToken> tokenize(const QString &sql, const SqlSyntax &syntax);

// The bind names of a token list, in order, without ':'.
QStringList bindNames(const QList<SqlToken> &tokens);

} // namespace zef::sqldialect
