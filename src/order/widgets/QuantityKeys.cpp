#include "order/widgets/QuantityKeys.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace zef {

bool isRefusedQuantityKey(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false; // arrows, Home, End, Delete and the like edit, they type nothing
    for (const QChar c : text) {
        if (c.isDigit() && c.unicode() < 128)
            continue;
        // Tab moves the focus on; it is no character typed into the box.
        if (c == u'\b' || c == u'\r' || c == u'\n' || c == u'\x1b' || c == u'\t')
            continue;
        return true;
    }
    return false;
}

void refuseNonDigitPaste(QLineEdit *box)
{
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
}

} // namespace zef
