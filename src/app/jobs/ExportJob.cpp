#include "app/jobs/ExportJob.h"

#include "exports/ExportEngine.h"
#include "exports/OverviewListModel.h"
#include "services/Services.h"

namespace zef {

namespace {

QString outcomeText(const exports::ExportOutcome &outcome)
{
    using Status = exports::ExportOutcome::Status;
    switch (outcome.status) {
    case Status::NoRecord:
        return QStringLiteral("bez konfiguracneho zaznamu");
    case Status::Busy:
        return QStringLiteral("iny export prebieha");
    case Status::UnknownType:
        return QStringLiteral("neznamy typ \"%1\"").arg(outcome.typ);
    case Status::NotAvailable:
        return QStringLiteral("typ %1 nie je k dispozicii").arg(outcome.typ);
    case Status::NotConnected:
        return QStringLiteral("databaza obchodu nedostupna");
    case Status::Cancelled:
        return QStringLiteral("zrusene, nic sa nezapisalo");
    case Status::Failed:
        return QStringLiteral("chyba, nic sa nezapisalo");
    case Status::Stopped:
        return QStringLiteral("typ %1 preruseny chybou, pred chybou spracovanych kariet %2, z toho zmenenych "
                              "%3%4")
            .arg(outcome.typ)
            .arg(outcome.processed)
            .arg(outcome.rows)
            .arg(outcome.target.isEmpty() ? QString() : QStringLiteral(", prehlad zmien ") + outcome.target);
    case Status::Written:
        return QStringLiteral("subor %1, zapisanych riadkov %2").arg(outcome.target).arg(outcome.rows);
    case Status::Done:
        return outcome.target.isEmpty()
                   ? QStringLiteral("typ %1 ukonceny, zmenenych kariet %2").arg(outcome.typ).arg(outcome.rows)
                   : QStringLiteral("typ %1 ukonceny, zmenenych kariet %2, prehlad zmien %3")
                         .arg(outcome.typ)
                         .arg(outcome.rows)
                         .arg(outcome.target);
    }
    return {};
}

} // namespace

// Automat_Export: the argument counts rows of the list of all overviews
// ordered by id (1 = the first), which is the overview's id only while the
// ids have no gaps. The program closes whatever the overview did.
JobOutcome ExportJob::run(JobContext &context, const QString &argument)
{
    Services &services = context.services;
    services.Logovanie(QStringLiteral("Automaticky export dat"));
    services.Logovanie(QStringLiteral("Automat: Export zaciatok"));
    exports::OverviewListModel list;
    try {
        list.load(services.db, exports::OverviewListModel::Listing::All);
    } catch (const DbError &error) {
        services.LogovanieSubor(QStringLiteral("Automat: Export - zoznam prehladov sa nepodarilo nacitat: ") +
                                error.message());
        services.Logovanie(QStringLiteral("Automat: Export koniec"));
        return JobOutcome::FailedAndClosed;
    }
    bool whole = false;
    const int position = argument.toInt(&whole);
    if (!whole || position < 1 || position > list.rowCount()) {
        services.LogovanieSubor(
            QStringLiteral(
                "Automat: Export - poradie \"%1\" nie je v zozname prehladov (pocet %2), nic sa nevykonalo")
                .arg(argument)
                .arg(list.rowCount()));
        services.Logovanie(QStringLiteral("Automat: Export koniec"));
        return JobOutcome::FailedAndClosed;
    }
    const QString id = list.idAt(position - 1);
    services.LogovanieSubor(
        QStringLiteral("Automat: Export prehladu c. %1 (%2) zaciatok").arg(id, list.nameAt(position - 1)));
    exports::ExportEngine engine(services, context.feedback, false);
    const exports::ExportOutcome outcome = engine.Export_Dat_Do_Suboru_Cez_Prehlady(id);
    services.LogovanieSubor(
        QStringLiteral("Automat: Export prehladu c. %1 koniec: %2").arg(id, outcomeText(outcome)));
    services.Logovanie(QStringLiteral("Automat: Export koniec"));
    // A file written, or a price job that ran to its end, is the job done;
    // a price job stopped after some cards changed did part of it; anything
    // else wrote nothing it was asked to write (a cancelled save as well).
    using Status = exports::ExportOutcome::Status;
    switch (outcome.status) {
    case Status::Written:
    case Status::Done:
        return JobOutcome::Done;
    case Status::Stopped:
        return JobOutcome::PartlyDone;
    default:
        return JobOutcome::FailedAndClosed;
    }
}

} // namespace zef
