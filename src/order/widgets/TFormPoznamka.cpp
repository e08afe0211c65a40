#include "order/widgets/TFormPoznamka.h"

namespace zef {

TFormPoznamka::TFormPoznamka(QWidget *parent) : QDialog(parent) {}
QString TFormPoznamka::askNote() { return {}; }
void TFormPoznamka::showEvent(QShowEvent *e) { QDialog::showEvent(e); }
void TFormPoznamka::resizeEvent(QResizeEvent *e) { QDialog::resizeEvent(e); }
bool TFormPoznamka::eventFilter(QObject *w, QEvent *e) { return QDialog::eventFilter(w, e); }
void TFormPoznamka::BT_IMG_OkClick() {}

} // namespace zef
