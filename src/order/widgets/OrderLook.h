#pragma once

#include <QColor>
#include <QFont>

class QWidget;

namespace zef::orderlook {

// RGBToColor(210, 232, 251): the boxes of the order page and the dialogs.
inline const QColor kInputBlue(210, 232, 251);

// Tahoma at a pixel size (Qt falls back where Tahoma is not installed).
QFont tahoma(int pixelSize, bool bold);

// Makes sure the order icons are registered (the library is static).
void initIcons();

// A borderless modal dialog on the light-blue background.
void makeLightBlueDialog(QWidget *dialog);

} // namespace zef::orderlook
