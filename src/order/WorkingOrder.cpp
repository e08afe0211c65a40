#include "order/WorkingOrder.h"

#include "app/Services.h"

namespace zef {

WorkingOrder::WorkingOrder(Services &services) : m_services(services) {}
SqlRows WorkingOrder::rows() { return {}; }
QString WorkingOrder::totalsLine() { return {}; }
int WorkingOrder::itemCount() { return 0; }
void WorkingOrder::OznaceniePolozkyVObjednavke(const QString &, bool) {}
bool WorkingOrder::VymazaniePolozkyZObjednavky(const QString &) { return false; }
bool WorkingOrder::BT_IMG_VymazCeluClick() { return false; }
QString WorkingOrder::quantityPrefill(const SqlRows &, int) { return {}; }
QString WorkingOrder::hintHtml(const SqlRows &, int) const { return {}; }
void WorkingOrder::deleteAndKeepPackagingInStep(const QString &, const QVariantMap &) {}

} // namespace zef
