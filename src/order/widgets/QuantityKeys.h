#pragma once

class QKeyEvent;

namespace zef {

// A quantity box takes only the digits 0 to 9 besides the editing and
// confirming keys: no decimal point, no minus, no letters.
bool isRefusedQuantityKey(const QKeyEvent *event);

} // namespace zef
