#include "order/widgets/TFormTovarKoder.h"

namespace zef {

TFormTovarKoder::TFormTovarKoder(QWidget *parent) : QDialog(parent) {}
GoodsChooser::Result TFormTovarKoder::choose(GoodsLookup &, const QString &, const QPoint &, int) { return {}; }
bool TFormTovarKoder::eventFilter(QObject *w, QEvent *e) { return QDialog::eventFilter(w, e); }
void TFormTovarKoder::DBGrid1DblClick() {}
void TFormTovarKoder::escape() {}

} // namespace zef
