#pragma once

class QKeyEvent;

namespace zef {

// A barcode scanner is a keyboard: it types the code's digits and Enter.
// Wherever the focus rests on a page that has a goods box, such a digit
// starts a new code there instead of being lost on a button or a grid.
// True for one plain digit 0 to 9 (the keypad's too), without Ctrl or Alt.
bool startsScannedCode(const QKeyEvent *event);

} // namespace zef
