#pragma once

// A translated expression and what the translator knows of its type from the
// syntax alone, the same for both dialects.

#include <QString>
#include <QStringList>

namespace zef::sqldialect {

// Condition: a truth value (a comparison, AND, OR, NOT, EXISTS), which both
// dialects accept only where a condition belongs, never as a value.
enum class ValueType { Unknown, Number, Text, Date, Bind, Null, Condition };

struct Expr {
    QString sql;
    ValueType type = ValueType::Unknown;
    bool literal = false; // a literal as written, perhaps signed or in parentheses
};

inline QString joined(const QStringList &parts)
{
    return parts.join(QStringLiteral(", "));
}

} // namespace zef::sqldialect
