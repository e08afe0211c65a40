#include "import/widgets/TForm_OberonObj.h"

#include "platform/widgets/Look.h"

namespace zef {

TForm_OberonObj::TForm_OberonObj(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_OberonObj"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    setStyleSheet(QStringLiteral("QDialog#Form_OberonObj { background: %1; }").arg(look::kInputBlue.name()));
    resize(600, 400);
}

} // namespace zef
