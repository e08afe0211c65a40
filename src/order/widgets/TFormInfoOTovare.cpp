#include "order/widgets/TFormInfoOTovare.h"

namespace zef {

TFormInfoOTovare::TFormInfoOTovare(QWidget *parent) : QDialog(parent) {}
void TFormInfoOTovare::showFor(const QString &, const QString &, const QString &, Apply) {}
void TFormInfoOTovare::showEvent(QShowEvent *e) { QDialog::showEvent(e); }
bool TFormInfoOTovare::eventFilter(QObject *w, QEvent *e) { return QDialog::eventFilter(w, e); }
bool TFormInfoOTovare::VypocetPlusAktualizaciaMnozstva() { return false; }
void TFormInfoOTovare::BT_IMG_OkClick() {}

} // namespace zef
