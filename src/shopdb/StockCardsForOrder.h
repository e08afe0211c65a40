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
    // created counts the cards made before it.
    [[noreturn]] void stopAt(const QString &item, const Error &error, int created);

    Services &m_services;
    Feedback &m_feedback;
};

// The run stopped at an item; the message names the item and the driver's words.
class StockCardsStopped : public Error {
public:
    StockCardsStopped(const QString &message, int created) : Error(message), m_created(created) {}
    // Cards made (and kept) before the item that stopped the run.
    int created() const { return m_created; }

private:
    int m_created = 0;
};

} // namespace zef
