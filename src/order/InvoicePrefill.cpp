/*
 * Replaces the working order with the lines of an invoice, after a confirmation and a scanned or
 * typed invoice number. Deleting the old order and copying the invoice run in one transaction. The
 * run state is then flagged so that sending is blocked, and any goods that stand on several
 * invoice lines are written to the log file.
 */
#include "order/InvoicePrefill.h"

#include "order/OrderStatements.h"
#include "platform/sql/NumberBind.h"
#include "services/Services.h"

namespace zef {

InvoicePrefill::InvoicePrefill(Services &services) : m_services(services)
{
}

bool InvoicePrefill::BT_IMG_NacitajPolozkyFakturyClick()
{
    Dialogs &dialogs = m_services.dialogs;
    if (!dialogs.confirm(
            QStringLiteral("Prajete si zmazať rozpracovanú objednávku a načítať všetky položky z "
                           "existujúcej faktúry formou zadania čiarového kódu faktúry ?")))
        return false;
    const QString answer = dialogs.inputBox(
        QStringLiteral("Zadanie čísla faktúry"),
        QStringLiteral(
            "Zoskenujte prosím čiarový kód na faktúre alebo zadajte celé číslo uvedené pod čiarovým "
            "kódom v tvare 022...:"),
        QString());
    // An empty answer leaves the working order untouched, and false tells the caller there is
    // nothing to re-read.
    if (answer.isEmpty())
        return false;

    // A failure while copying the lines keeps the old working order.
    const QVariant p = numberBind(m_services.state.Partner);
    CentralDb::Transaction transaction(m_services.db);
    m_services.db.exec(orderstatements::kDeleteWorkingOrder, {{QStringLiteral("partner"), p}});
    // The invoice binds serve both the copy and the repeated-goods query; only the copy adds the
    // partner.
    const QVariantMap invoice = {{QStringLiteral("rid_md"), m_services.state.RID_MD},
                                 {QStringLiteral("rid_o"), answer}};
    QVariantMap copy = invoice;
    copy.insert(QStringLiteral("partner"), p);
    m_services.db.exec(orderstatements::kCopyInvoice, copy);
    transaction.commit();
    // Invoiced goods now stand in the working order: sending is blocked
    // before anything else can fail and leave them sendable.
    m_services.state.ZoskenovanieCislaFaktury_ZamedzitOdoslanieObj = true;

    // This query only feeds the log. It runs after the commit and after the sending block, so a
    // failure here cannot undo the copy.
    const SqlRows repeated = m_services.db.query(orderstatements::kRepeatedInvoiceGoods, invoice);
    // Each row is logged with three values: the goods, the number of invoice lines it stands on,
    // and the quantity that was summed into one item.
    for (int r = 0; r < repeated.count(); ++r)
        m_services.LogovanieSubor(
            QStringLiteral("Faktura ") + answer + QStringLiteral(": tovar ") + repeated.text(r, 0) +
            QStringLiteral(" je na fakture v ") + repeated.text(r, 1) +
            QStringLiteral(" riadkoch, mnozstva boli spocitane do jednej polozky: ") + repeated.text(r, 2));
    return true;
}

} // namespace zef
