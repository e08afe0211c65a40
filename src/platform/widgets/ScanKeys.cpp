/*
 * True only for a key that types exactly one digit while no Ctrl, Alt or Meta is held; Shift and
 * keypad flags pass.
 */
#include "platform/widgets/ScanKeys.h"

#include <QKeyEvent>

namespace zef {

bool startsScannedCode(const QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    return text.size() == 1 && text.at(0) >= u'0' && text.at(0) <= u'9';
}

} // namespace zef
