#include "app/jobs/CreateNewSkJob.h"

#include "services/Services.h"
#include "shopdb/StockCardsForOrder.h"

namespace zef {

JobOutcome CreateNewSkJob::run(JobContext &context, const QString &)
{
    Services &services = context.services;
    services.LogovanieSubor(QStringLiteral("Vytváram nové karty do IS OBERON pre ZEF partnera: ") +
                            services.state.Partner);
    try {
        StockCardsForOrder(services, context.feedback).VlozenieSkladovychKarietDoExternalDB();
    } catch (const StockCardsStopped &) {
        // The item and the driver's words are in zef.log already; the cards
        // before it stay, and the next run creates the rest.
        return JobOutcome::FailedAndClosed;
    } catch (const Error &e) {
        // Nobody may be at the screen: the reason goes into zef.log and the
        // program still closes, so the scheduler's next run can start.
        services.LogovanieSubor(QStringLiteral("Uloha CreateNewSK skoncila chybou: ") +
                                QString(e.message()).replace(u'\n', u' ').replace(u'\r', u' '));
        return JobOutcome::FailedAndClosed;
    }
    return JobOutcome::Done;
}

} // namespace zef
