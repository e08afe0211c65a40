#include "app/jobs/CreateNewSkJob.h"

#include "services/Services.h"
#include "shopdb/StockCardsForOrder.h"

namespace zef {

JobOutcome CreateNewSkJob::run(JobContext &context, const QString &)
{
    Services &services = context.services;
    services.LogovanieSubor(QStringLiteral("Vytváram nové karty do IS OBERON pre ZEF partnera: ") +
                            services.state.Partner);
    StockCardsForOrder::Result result;
    try {
        result = StockCardsForOrder(services, context.feedback).VlozenieSkladovychKarietDoExternalDB();
    } catch (const StockCardsStopped &stopped) {
        // The item and the driver's words are in zef.log already; the cards
        // (and completed barcode lists) before it stay, and the next run
        // does the rest.
        return stopped.changedShop() ? JobOutcome::PartlyDone : JobOutcome::FailedAndClosed;
    } catch (const Error &e) {
        // Nobody may be at the screen: the reason goes into zef.log and the
        // program still closes, so the scheduler's next run can start.
        services.LogovanieSubor(QStringLiteral("Uloha CreateNewSK skoncila chybou: ") +
                                QString(e.message()).replace(u'\n', u' ').replace(u'\r', u' '));
        return JobOutcome::FailedAndClosed;
    }
    switch (result.refusal) {
    case StockCardsForOrder::Refusal::None:
        if (!result.skipped().isEmpty()) {
            // Cards for the rest were made; these goods wait for a person.
            services.LogovanieSubor(
                QStringLiteral(
                    "Uloha CreateNewSK skoncila ciastocne: zalozenych kariet %1, vynechane tovary: %2")
                    .arg(result.created)
                    .arg(result.skipped().join(QStringLiteral("; "))));
            return JobOutcome::PartlyDone;
        }
        if (result.noShopSystem) {
            services.LogovanieSubor(
                QStringLiteral("Uloha CreateNewSK: partner nema prepojenie na system "
                               "predajne (ExternalDB_Typ), ziadne karty netreba zakladat."));
            return JobOutcome::Done;
        }
        services.LogovanieSubor(
            QStringLiteral("Uloha CreateNewSK skoncila: zalozenych kariet %1, doplnenych zoznamov EAN %2.")
                .arg(result.created)
                .arg(result.eanListsUpdated));
        return JobOutcome::Done;
    case StockCardsForOrder::Refusal::NotConnected:
        services.LogovanieSubor(QStringLiteral("Uloha CreateNewSK skoncila chybou: databaza obchodu nie je "
                                               "dostupna, ziadna karta sa nezalozila."));
        break;
    case StockCardsForOrder::Refusal::WrongMargin:
        // The margin's line, written by the run, says why.
        break;
    }
    return JobOutcome::FailedAndClosed;
}

} // namespace zef
