#pragma once

#include <QString>
#include <QStringList>

namespace zef::sqldialect {

// Text of a left-nested chain. Each operation wraps what came before it; its
// opening part is kept apart and put in front once, when the text is taken,
// instead of copying the whole left side at every operator.
class NestedText {
public:
    explicit NestedText(QString first) : m_body(std::move(first)) {}

    // The text so far becomes open + (text so far) + close.
    void wrap(const QString &open, const QString &close)
    {
        m_opens << open;
        m_body += close;
    }

    QString take() const
    {
        QString text;
        qsizetype size = m_body.size();
        for (const QString &open : m_opens)
            size += open.size();
        text.reserve(size);
        for (qsizetype i = m_opens.size() - 1; i >= 0; --i)
            text += m_opens.at(i);
        text += m_body;
        return text;
    }

private:
    QStringList m_opens;
    QString m_body;
};

} // namespace zef::sqldialect
