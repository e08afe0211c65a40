#include "order/GoodsLookup.h"

#include "app/Services.h"

namespace zef {

GoodsLookup::GoodsLookup(Services &services) : m_services(services) {}
LookupResult GoodsLookup::NacitajZadanyTovar(const QString &, GoodsChooser &) { return {}; }
std::optional<FoundGoods> GoodsLookup::findByBarcode(const QString &) { return {}; }
std::optional<FoundGoods> GoodsLookup::findByInternalCode(const QString &) { return {}; }
QString GoodsLookup::fullTextPattern(const QString &text) { return text; }
bool GoodsLookup::fullTextHasMatch(const QString &) { return false; }
SqlRows GoodsLookup::chooserRows(const QString &) { return {}; }
FoundGoods GoodsLookup::goodsFromRow(const SqlRows &, int) const { return {}; }
void GoodsLookup::trace(const QString &) {}
std::optional<FoundGoods> GoodsLookup::findOne(const QString &, const QVariantMap &) { return {}; }

} // namespace zef
