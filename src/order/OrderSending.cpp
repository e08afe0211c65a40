#include "order/OrderSending.h"

#include "order/OrderStatements.h"
#include "order/OrderThresholds.h"
#include "platform/sql/NumberBind.h"
#include "services/Services.h"

#include <QFileInfo>

namespace zef {

namespace {

// Two clients may read the same highest number; the key of obj_l refuses
// the second, which then takes the next number.
constexpr int kOrderNumberAttempts = 5;

} // namespace

OrderSending::OrderSending(Services &services) : m_services(services)
{
}

QString OrderSending::externalDocument(int cisloObj)
{
    return externalDocument(cisloObj, documentPosition());
}

std::optional<int> OrderSending::documentPosition()
{
    if (m_services.state.ObjImportNazovSuboru.isEmpty())
        return std::nullopt;
    const QString parameter = m_services.GetINI(QStringLiteral("ImportObjExtDokument"));
    if (parameter == QLatin1String("0"))
        return std::nullopt;
    return int(toInteger(parameter));
}

QString OrderSending::externalDocument(int cisloObj, std::optional<int> position) const
{
    if (!position)
        return QStringLiteral("ZEF") + QString::number(cisloObj);
    // The document is a part of the import file's name, from the given
    // (1-based) position on.
    const int from = std::max(*position, 1);
    return QFileInfo(m_services.state.ObjImportNazovSuboru).completeBaseName().mid(from - 1, 200);
}

void OrderSending::InsertniRozpracovanuObjDoDBKelto()
{
    CentralDb::Transaction transaction(m_services.db);
    const int n = recordAndHandOver();
    transaction.commit();
    processHandedOver(n);
}

int OrderSending::recordAndHandOver()
{
    RunState &state = m_services.state;
    CentralDb &db = m_services.db;
    const QVariant p = numberBind(state.Partner);
    // Read before the unit starts: a parameter lookup that fails moves the
    // connection to the alternate alias, which must not happen inside it.
    const std::optional<int> position = documentPosition();
    const bool again = state.unprocessedOrder > 0 && state.unprocessedOrderPartner == state.Partner;

    // Recorded and handed over in the caller's unit: a failure half-way
    // leaves neither an order without lines nor a half-handed-over order,
    // and the working order is still there to be sent again. A refused
    // number undoes only its own insert, so no savepoint (a round trip of
    // its own) is needed for the retry.
    for (int attempt = 1;; ++attempt) {
        int n = state.unprocessedOrder;
        if (again) {
            // Its rows are replaced by the working order as it is now: the
            // wholesaler never gets a second copy of them.
            db.exec(orderstatements::kWithdrawHandOver, {{QStringLiteral("cislo_obj"), n}});
            db.exec(orderstatements::kDeleteOrderLines, {{QStringLiteral("id"), n}});
        } else {
            n = db.query(orderstatements::kMaxOrderNumber).firstText().toInt() + 1;
            try {
                db.exec(orderstatements::kInsertOrderHeader,
                        {{QStringLiteral("id"), n}, {QStringLiteral("partner"), p}});
            } catch (const DbError &) {
                // Taken meanwhile by another client: try the next number.
                if (attempt < kOrderNumberAttempts &&
                    db.query(orderstatements::kMaxOrderNumber).firstText().toInt() >= n)
                    continue;
                throw;
            }
        }
        db.exec(orderstatements::kInsertOrderLines,
                {{QStringLiteral("id"), n}, {QStringLiteral("partner"), p}});
        m_services.Logovanie(QStringLiteral("Odoslanie objednavky:") + QStringLiteral("ZEF") +
                             QString::number(n));
        const QString document = externalDocument(n, position);
        db.exec(orderstatements::kHandOverOrder, {{QStringLiteral("cislo_obj"), n},
                                                  {QStringLiteral("partner"), p},
                                                  {QStringLiteral("poznamka"), state.PoznamkaKObj},
                                                  {QStringLiteral("ext_dokument"), document},
                                                  {QStringLiteral("partner2"), p}});
        state.NewCisloObj = n;
        return n;
    }
}

void OrderSending::processHandedOver(int cisloObj, const std::function<void()> &undoAlso)
{
    RunState &state = m_services.state;
    CentralDb &db = m_services.db;
    const QString number = QStringLiteral("ZEF") + QString::number(cisloObj);
    try {
        db.exec(orderstatements::kProcessOrder, {{QStringLiteral("cislo_obj"), cisloObj}});
    } catch (const Error &failure) {
        try {
            CentralDb::Transaction transaction(db);
            db.exec(orderstatements::kWithdrawHandOver, {{QStringLiteral("cislo_obj"), cisloObj}});
            db.exec(orderstatements::kDeleteOrderLines, {{QStringLiteral("id"), cisloObj}});
            db.exec(orderstatements::kDeleteOrderHeader, {{QStringLiteral("id"), cisloObj}});
            if (undoAlso)
                undoAlso();
            transaction.commit();
        } catch (const Error &withdrawal) {
            // Left recorded and handed over: sending again reuses the number
            // and replaces its rows, so the goods never go twice.
            state.unprocessedOrder = cisloObj;
            state.unprocessedOrderPartner = state.Partner;
            m_services.LogovanieSubor(QStringLiteral("Objednavka ") + number +
                                      QStringLiteral(" odovzdana, ale nespracovana a nezrusena: ") +
                                      failure.message() + QStringLiteral(" / ") + withdrawal.message());
            throw Error(QStringLiteral("Veľkoobchod objednávku ") + number +
                        QStringLiteral(" nespracoval: ") + failure.message() +
                        QStringLiteral("\nObjednávka zostala zapísaná pod číslom ") + number +
                        QStringLiteral(" a rozpracovaná objednávka zostala. Ďalšie odoslanie spracuje to "
                                       "isté číslo. (Zrušenie zápisu zlyhalo: ") +
                        withdrawal.message() + u')');
        }
        if (state.unprocessedOrder == cisloObj)
            state.unprocessedOrder = 0;
        m_services.LogovanieSubor(QStringLiteral("Objednavka ") + number +
                                  QStringLiteral(" nespracovana, zapis zruseny: ") + failure.message());
        throw Error(
            QStringLiteral("Veľkoobchod objednávku nespracoval: ") + failure.message() +
            QStringLiteral("\nObjednávka sa neodoslala, jej zápis ") + number +
            QStringLiteral(" bol zrušený a rozpracovaná objednávka zostala. Môžete ju odoslať znova."));
    }
    if (state.unprocessedOrder == cisloObj)
        state.unprocessedOrder = 0;
    state.PoznamkaKObj.clear();
}

bool OrderSending::runAfterSending(const std::function<void()> &followUp, const QString &failurePrefix)
{
    // The order is with the wholesaler already: a follow-up that fails must
    // say so and must not keep the working order, or the next send would
    // order the same goods again.
    try {
        followUp();
        return true;
    } catch (const Error &e) {
        m_services.LogovanieSubor(failurePrefix + e.message());
        m_services.dialogs.error(failurePrefix + e.message());
    } catch (const std::exception &e) {
        m_services.LogovanieSubor(failurePrefix + QString::fromLocal8Bit(e.what()));
        m_services.dialogs.error(failurePrefix + QString::fromLocal8Bit(e.what()));
    }
    return false;
}

OrderSending::SendResult OrderSending::OdoslatObjednavku(const SendHooks &hooks)
{
    RunState &state = m_services.state;
    Dialogs &dialogs = m_services.dialogs;
    if (state.ZoskenovanieCislaFaktury_ZamedzitOdoslanieObj) {
        dialogs.inform(
            QStringLiteral(
                "Danú rozpracovanú objednávku ste naplnili cez načítanie čísla faktúry, najpravdepodobnejšie "
                "kvôli založeniu skladových kariet do systému AVU/Oberon. Odoslanie objednávky nie je možné. "
                "Objednávku prosím vymažte cez ikonku ") +
            u'"' + QStringLiteral("nožničky") + u'"' + QStringLiteral(" a môžete vytvoriť novú objenávku."));
        return SendResult::Blocked;
    }
    if (state.Partner_Ext_Id.isEmpty())
        return SendResult::NotSent;
    const QVariant p = numberBind(state.Partner);
    if (m_services.db.query(orderstatements::kItemCount, {{QStringLiteral("partner"), p}})
            .firstText()
            .toInt() == 0)
        return SendResult::NotSent;
    if (!dialogs.confirm(
            QStringLiteral("Prajete si ukončiť zadávanie objednávky a odoslať ju na spracovanie ?")))
        return SendResult::NotSent;
    // Below the wholesaler's minimum the order is sent only when the person
    // says so (No is the default answer).
    if (const OrderThresholds thresholds = OrderThresholds::read(m_services); thresholds.minimum) {
        const double value = workingOrderValue(m_services);
        if (thresholds.belowMinimum(value) &&
            !dialogs.confirm(thresholds.belowMinimumQuestion(value, m_services.regional)))
            return SendResult::NotSent;
    }
    if (m_services.GetINI(QStringLiteral("PoznamkaKObjednavke")) == QLatin1String("1") &&
        hooks.showNoteDialog)
        hooks.showNoteDialog();

    InsertniRozpracovanuObjDoDBKelto();

    // The order is with the wholesaler now: a look-up of its number that
    // fails is told like a failed follow-up, and the working order is still
    // emptied below, or the next press would order the same goods again.
    runAfterSending(
        [&] {
            const QString document = externalDocument(state.NewCisloObj);
            if (document.isEmpty())
                return;
            state.NewCisloObjVlozenej =
                m_services.db
                    .query(orderstatements::kWholesalerOrder, {{QStringLiteral("ext_dokument"), document}})
                    .firstText();
            if (!state.NewCisloObjVlozenej.isEmpty())
                dialogs.inform(QStringLiteral("Vaša objednávka bola úspešne spracovaná pod číslom ") +
                               state.NewCisloObjVlozenej + u'.');
            else
                dialogs.inform(QStringLiteral("Objednávka sa nevygenerovala. Kontaktujte ZEF support."));
        },
        QStringLiteral("Objednávka bola odoslaná, ale jej číslo u veľkoobchodu sa nezistilo: "));
    state.ObjImportNazovSuboru.clear();

    if (m_services.GetINI(QStringLiteral("ExternalDB_Use")) == QLatin1String("1") &&
        m_services.GetINI(QStringLiteral("ExternalDB_InsertSK")) == QLatin1String("1") &&
        dialogs.confirm(
            QStringLiteral("Ak ste objednali nejaký nový tovar, ktorý doposiaľ nemáte vo Vašom "
                           "číselníku, prajete si založiť nové skladové karty vo Vašom informačnom "
                           "systéme ?")) &&
        hooks.createStockCards)
        runAfterSending(hooks.createStockCards,
                        QStringLiteral("Objednávka bola odoslaná, ale skladové karty sa nezaložili: "));
    if (m_services.GetINI(QStringLiteral("ExternalDB_Use")) == QLatin1String("1") &&
        m_services.GetINI(QStringLiteral("ExternalDB_InsertObj")) == QLatin1String("1") &&
        dialogs.confirm(QStringLiteral("Prajete si vložiť objednávku aj do EuroOffice ?")) &&
        hooks.transferToEuroOffice)
        runAfterSending(hooks.transferToEuroOffice,
                        QStringLiteral("Objednávka bola odoslaná, ale do EuroOffice sa nezapísala: "));

    try {
        m_services.db.exec(orderstatements::kDeleteWorkingOrder, {{QStringLiteral("partner"), p}});
    } catch (const Error &e) {
        // Said plainly: the goods left in the working order are ordered
        // already, and sending them again would order them twice.
        throw Error(QStringLiteral("Objednávka ZEF") + QString::number(state.NewCisloObj) +
                    QStringLiteral(" bola odoslaná, ale rozpracovaná objednávka sa nevymazala. Pred ďalším "
                                   "odoslaním ju prosím vymažte. Chyba: ") +
                    e.message());
    }
    return SendResult::Sent;
}

} // namespace zef
