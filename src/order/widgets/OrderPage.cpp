#include "order/widgets/OrderPage.h"

#include "app/Services.h"
#include "order/widgets/TFormInfoObrazok.h"
#include "order/widgets/TFormInfoOTovare.h"
#include "order/widgets/TFormPoznamka.h"
#include "order/widgets/TFormTovarKoder.h"

namespace zef {

OrderPage::OrderPage(Services &services, QWidget *parent) : QWidget(parent), m_services(services) {}
OrderPage::~OrderPage() = default;
void OrderPage::enterForPartner(const QString &) {}
void OrderPage::RefreshObj() {}
void OrderPage::ZobrazCenoveStlpce() {}
void OrderPage::setDialogs(TFormTovarKoder *a, TFormInfoOTovare *b, TFormPoznamka *c, TFormInfoObrazok *d)
{
    m_tovarKoder = a; m_infoOTovare = b; m_poznamka = c; m_infoObrazok = d;
}
TFormTovarKoder *OrderPage::formTovarKoder() { return m_tovarKoder; }
TFormInfoOTovare *OrderPage::formInfoOTovare() { return m_infoOTovare; }
TFormPoznamka *OrderPage::formPoznamka() { return m_poznamka; }
TFormInfoObrazok *OrderPage::formInfoObrazok() { return m_infoObrazok; }
void OrderPage::setSendFollowUps(std::function<void()> a, std::function<void()> b)
{
    m_createStockCards = std::move(a); m_transferToEuroOffice = std::move(b);
}
bool OrderPage::eventFilter(QObject *w, QEvent *e) { return QWidget::eventFilter(w, e); }

} // namespace zef
