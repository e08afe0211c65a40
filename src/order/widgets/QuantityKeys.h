#pragma once

class QKeyEvent;
class QLineEdit;

namespace zef {

// A quantity box takes only the digits 0 to 9 besides the editing and
// confirming keys: no decimal point, no minus, no letters.
bool isRefusedQuantityKey(const QKeyEvent *event);

// The same rule for text pasted into the box (the context menu, Ctrl+V):
// a paste with anything but digits is refused as a whole.
void refuseNonDigitPaste(QLineEdit *box);

} // namespace zef
