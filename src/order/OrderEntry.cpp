#include "order/OrderEntry.h"

#include "app/Services.h"

namespace zef {

OrderEntry::OrderEntry(Services &services) : m_services(services) {}

void OrderEntry::VlozTovarDoObj(const QString &, const QString &) {}

void OrderEntry::VlozObalDoObj(const QString &) {}

} // namespace zef
