#include "order/InvoicePrefill.h"

#include "app/Services.h"

namespace zef {

InvoicePrefill::InvoicePrefill(Services &services) : m_services(services) {}
bool InvoicePrefill::BT_IMG_NacitajPolozkyFakturyClick() { return false; }

} // namespace zef
