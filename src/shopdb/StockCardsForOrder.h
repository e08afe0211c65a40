#pragma once

#include "platform/Error.h"

#include <QStringList>

namespace zef {

class Feedback;
struct Services;

// Stock cards in the shop's own system for the goods of the partner's working
// order that it does not have yet: bare cards with one barcode in EuroOffice,
// full cards (through VlozenieNovejKartyDoOberonu) in Oberon. Runs after
// sending, from the order grid's menu and as the "CreateNewSK" job.
//
// Each card is committed before the next item is looked up, so goods listed
// twice, or a run repeated after an interruption, never get a second card.
class StockCardsForOrder {
public:
    StockCardsForOrder(Services &services, Feedback &feedback);

    // Why a run created nothing although there may have been cards to create.
    enum class Refusal {
        None,
        // The shop database could not be opened (the connect routine said why).
        NotConnected,
        // The margin for new Oberon cards is no whole number (said to the
        // person, or in zef.log for a job).
        WrongMargin,
    };
    struct Result {
        int created = 0;
        // Oberon goods skipped for want of a VAT rate, "int_kod - nazov".
        QStringList withoutVat;
        Refusal refusal = Refusal::None;
        // Oberon goods skipped because their VAT rate is not a whole number
        // (Oberon keeps whole percentages), "int_kod - nazov (sadzba 10,5)".
        QStringList fractionalVat;
        // Tobacco skipped for want of a fixed retail price (MOC), "int_kod - nazov".
        QStringList withoutFixedPrice;
        // Goods whose barcode list could not be read (an empty code in it).
        QStringList unreadableCodes;
        // Oberon cards whose barcode list this run completed: changes too.
        int eanListsUpdated = 0;
        // The partner has no shop system to create cards in (ExternalDB_Typ
        // neither MSSQL2005 nor MYSQL): nothing to do.
        bool noShopSystem = false;

        // Goods the run passed over, each named.
        QStringList skipped() const
        {
            return withoutVat + fractionalVat + withoutFixedPrice + unreadableCodes;
        }
    };

    // Throws StockCardsStopped when the shop database failed at an item: the
    // cards before it stay complete, the item's own card is not there.
    Result VlozenieSkladovychKarietDoExternalDB();

private:
    Result euroOffice();
    Result oberon();
    // A message to the person; an unattended job (started with arguments)
    // only writes it into the local log.
    void tell(const QString &text);
    bool startedWithArguments() const;
    // Logs why the run stopped at the item and throws StockCardsStopped;
    // done holds the changes made before it.
    [[noreturn]] void stopAt(const QString &item, const Error &error, const Result &done);

    Services &m_services;
    Feedback &m_feedback;
};

// The run stopped at an item; the message names the item and the driver's words.
class StockCardsStopped : public Error {
public:
    StockCardsStopped(const QString &message, int created, int eanListsUpdated = 0)
        : Error(message), m_created(created), m_eanListsUpdated(eanListsUpdated)
    {
    }
    // Cards made (and kept) before the item that stopped the run.
    int created() const { return m_created; }
    // Oberon cards whose barcode list was completed before it (kept as well).
    int eanListsUpdated() const { return m_eanListsUpdated; }
    // True when the shop's data changed before the run stopped.
    bool changedShop() const { return m_created > 0 || m_eanListsUpdated > 0; }

private:
    int m_created = 0;
    int m_eanListsUpdated = 0;
};

} // namespace zef
