#include "order/widgets/TFormInfoObrazok.h"

#include <QNetworkReply>

namespace zef {

TFormInfoObrazok::TFormInfoObrazok(QWidget *parent) : QDialog(parent) {}
void TFormInfoObrazok::showPicture(const QUrl &) {}
void TFormInfoObrazok::load(const QUrl &) {}
bool TFormInfoObrazok::eventFilter(QObject *w, QEvent *e) { return QDialog::eventFilter(w, e); }
void TFormInfoObrazok::mousePressEvent(QMouseEvent *e) { QDialog::mousePressEvent(e); }
void TFormInfoObrazok::downloaded(QNetworkReply *) {}

} // namespace zef
