#include "order/OrderSending.h"

#include "app/Services.h"

namespace zef {

OrderSending::OrderSending(Services &services) : m_services(services) {}

void OrderSending::InsertniRozpracovanuObjDoDBKelto() {}

QString OrderSending::externalDocument(int cisloObj) { return QStringLiteral("ZEF") + QString::number(cisloObj); }

OrderSending::SendResult OrderSending::OdoslatObjednavku(const SendHooks &) { return SendResult::NotSent; }

} // namespace zef
