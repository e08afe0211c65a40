#include "import/widgets/TForm_OberonObj.h"

namespace zef {

TForm_OberonObj::TForm_OberonObj(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_OberonObj"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    setStyleSheet(QStringLiteral("QDialog#Form_OberonObj { background: rgb(210, 232, 251); }"));
    resize(600, 400);
}

} // namespace zef
