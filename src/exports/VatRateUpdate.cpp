/*
 * Updates the VAT rates and prices without VAT on one store's stock cards in the shop database,
 * and optionally writes a report of what changed. The job checks the store and opens the shop's
 * external connection. It takes a snapshot of every card with readCards, runs a fixed sequence of
 * updates inside one transaction, then reads the cards again and compares them field by field. The
 * differences go to an optional ChangeReport, which is written before the commit and kept after
 * it. The outcome carries the status, the number of changed cards and the kept report's path, and
 * a failure after the commit still reports that count.
 */
#include "exports/VatRateUpdate.h"

#include "exports/ExportStatements.h"
#include "exports/PriceJobStatements.h"
#include "platform/Feedback.h"
#include "platform/sql/SqlTransaction.h"
#include "services/RollbackNote.h"
#include "services/Services.h"
#include "shopdb/OberonTables.h"
#include "shopdb/ShopDb.h"

#include <QHash>

namespace zef::exports {

namespace {

using namespace pricestatements;

// What the job may change on a card, as the server writes it.
struct CardVat {
    QString nazov;
    QString ean;
    // Indexed like kFieldNames and filled from columns 3 to 7 of the card-state query, so index i
    // of one array always names index i of the other.
    QString values[5];
};

const QString kFieldNames[5] = {
    QStringLiteral("Sadzba DPH"),
    QStringLiteral("Sadzba DPH nákup"),
    QStringLiteral("Zaokrúhlenie predajných cien"),
    QStringLiteral("Predajná cena s DPH (Cena1)"),
    QStringLiteral("Predajná cena bez DPH (Cena1)"),
};

// Keyed by column 0 as the card id; with a duplicate id, the later row replaces the earlier one in
// the hash. Prices pass through priceText, so the before/after comparison is a comparison of
// texts.
QHash<qint64, CardVat> readCards(ShopConnection &shop, const QString &cards)
{
    QHash<qint64, CardVat> state;
    ShopQuery rows = shop.query(vatCardState(cards));
    // A negative row count from the query reserves nothing instead of passing a negative size.
    state.reserve(qMax(0, rows.size()));
    while (rows.next()) {
        CardVat card;
        card.nazov = rows.text(1);
        card.ean = rows.text(2);
        for (int i = 0; i < 5; ++i)
            card.values[i] = priceText(rows.value(3 + i));
        state.insert(rows.value(0).toLongLong(), card);
    }
    return state;
}

// One central list of rates: read before the shop's unit opens, its
// empty-list message shown then too.
struct RateList {
    SqlRows rows;
    QString emptyText;
    QString title;
    QString startLog;
    QString endLog;
};

} // namespace

ExportOutcome runVatRateUpdate(Services &services, Feedback &feedback, const PriceJobInput &input)
{
    ExportOutcome outcome;
    outcome.typ = QStringLiteral("8");
    services.logBoth(QStringLiteral("Zmena sadzieb DPH - start"));
    // An empty store means checkedSklad refused the overview; the outcome is returned exactly as
    // that call left it.
    const QString S = checkedSklad(services, outcome, input.overviewId);
    if (S.isEmpty())
        return outcome;
    const QString cards = oberonTable(QStringLiteral("skladovekarty"), S);

    ShopDb &shopDb = services.shopDb;
    shopDb.ConnectToExternalDB();
    // Without an open connection the job ends as NotConnected before anything is read or changed.
    if (!shopDb.DB_Connect_External.isOpen()) {
        outcome.status = ExportOutcome::Status::NotConnected;
        return outcome;
    }
    ShopConnection &shop = shopDb.DB_Connect_External;
    ConnectionTransactions host = shop.transactions();
    // Runs one unconditional "update <cards><rest>" between a start and a stop log line; rest must
    // begin with a space and may carry its own where clause.
    const auto step = [&](const QString &text, const QString &rest) {
        services.logBoth(text + QStringLiteral(" - start"));
        shop.exec(QStringLiteral("update ") + cards + rest);
        services.logBoth(text + QStringLiteral(" - stop"));
    };

    // The change report is this program's own addition to the maintenance:
    // when it cannot be written the job runs without it, logs why and says
    // so at the end.
    std::optional<ChangeReport> report;
    QString reportProblem;
    // Runs report work only while a report exists. A FileError drops and discards the report, so
    // every later reportStep does nothing, and the message is kept for the closing dialog. Only
    // FileError is caught here; any other error reaches the outer catch and undoes the unit.
    const auto reportStep = [&](const auto &work) {
        if (!report)
            return;
        try {
            work(*report);
        } catch (const FileError &error) {
            reportProblem = error.message();
            services.LogovanieSubor(QStringLiteral("Zmena sadzieb DPH - prehlad zmien sa nevytvori: ") +
                                    QString(reportProblem).replace(u'\n', u' '));
            report->discard();
            report.reset();
        }
    };
    // Set only after the commit, so the catch block can tell a failure that rolled the cards back
    // from one that came after they were saved.
    bool cardsWritten = false;
    // Counts cards with at least one changed field, whether or not a report is written.
    qint64 changed = 0;
    try {
        if (!input.CESTA.isEmpty()) {
            report.emplace(services, input, ChangeReport::Texts{QString(), true});
            reportStep([](ChangeReport &r) {
                r.open();
                r.announce();
            });
        }
        // Taken before the isolation level is set and before any update, so it holds every card's
        // values from before the job.
        const QHash<qint64, CardVat> before = readCards(shop, cards);

        // The count only informs, and the rounding below does not change it:
        // the message is shown before the unit opens, so no card stays locked
        // while it waits for the person.
        services.logBoth(QStringLiteral("Pocet predpripravenych kariet - start"));
        const QString tagged =
            QStringLiteral("Počet Vami pripravených kariet s uvedenými sadzbami DPH v políčku Colného "
                           "sadzobníka: ") +
            shop.value(taggedCardCount(cards)).toString();
        services.dialogs.inform(tagged);
        services.logBoth(tagged);

        // Both central lists are read from the central database before the unit opens. They are
        // applied in this order, so a rate from the second list overrides one from the first for
        // the same barcode.
        RateList lists[2] = {
            {services.db.query(exportstatements::kVatRatesOfGoods),
             QStringLiteral(
                 "Nastavenie sadzieb DPH sa spustilo, ale vyber udajov z databaz ZEF nevybral ziadne "
                 "karty (co by sa nemalo stat, ak ano, kontaktujte ZEF support)."),
             QStringLiteral("Aktualizácia sadzieb DPH na sklad. kartách z ZEF databáz"),
             QStringLiteral("Aktualizacia sadzieb DPH z ZEF DB - start, pocet kariet:"),
             QStringLiteral("Aktualizacia sadzieb DPH z ZEF DB  - koniec")},
            {services.db.query(exportstatements::kVatRatesOfList),
             QStringLiteral("Nastavenie sadzieb DPH sa spustilo, ale vyber udajov z databaz ZEF (karty_dph) "
                            "nevybral ziadne karty (co by sa nemalo stat, ak ano, kontaktujte ZEF support)."),
             QStringLiteral("Aktualizácia sadzieb DPH na sklad. kartách z ZEF_Karty_DPH"),
             QStringLiteral("Aktualizacia sadzieb DPH z ZEF DB2 - start, pocet kariet:"),
             QStringLiteral("Aktualizacia sadzieb DPH z ZEF DB2  - koniec")},
        };
        for (const RateList &list : lists) {
            if (list.rows.isEmpty()) {
                services.logBoth(list.emptyText);
                services.dialogs.inform(list.emptyText);
            }
        }

        // The barcode scans read committed rows only and lock just the cards they change.
        shop.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ COMMITTED"));
        // One unit from the rounding to the last rate: a failure anywhere
        // leaves every card as it was.
        SqlTransaction unit(host);
        // Its "- stop" lines go to the central log at once, while the shop's
        // unit can still be undone: an undone unit says so in both logs.
        const RollbackNote undone(
            services,
            QStringLiteral("Zmena sadzieb DPH - zmeny na kartach vratene (rollback), ziadna "
                           "karta sa nezmenila"),
            RollbackNote::Logs::Both);
        step(QStringLiteral("Nastavenie zaokruhlenia pred. cien na kartach na 2 desatiny"),
             QStringLiteral(" set ZaokruhlenieCP=2"));
        step(QStringLiteral("Zaokruhlenie pred. cien na kartach na 2 desatiny"),
             QStringLiteral(" set CenaPredajSDPH1=round(CenaPredajSDPH1,2)"));
        // A card takes the rate written in its customs-tariff field only if its current rate is
        // one of 10, 20, 5, 19 or 23. For example, a card at 20 whose field holds '19' moves to
        // 19, while a card at 0 keeps 0 whatever the field holds.
        for (const QString &code : {QStringLiteral("23"), QStringLiteral("19"), QStringLiteral("5")}) {
            services.logBoth(QStringLiteral("Preklopenie sadzby %1 z col.sadzobnika - start").arg(code));
            shop.exec(QStringLiteral("update ") + cards +
                      QStringLiteral(" set SadzbaDPH=%1 where SadzbaDPH in (10,20,5,19,23) and "
                                     "CustomsTariffCode='%1'")
                          .arg(code));
            services.logBoth(QStringLiteral("Preklopenie sadzby %1 z col.sadzobnika - stop").arg(code));
        }
        for (const RateList &list : lists) {
            if (list.rows.isEmpty())
                continue;
            const int count = list.rows.count();
            PriceJobProgress progress(feedback, list.title, count);
            services.logBoth(list.startLog + QString::number(count));
            // The same statement runs once per row. vzor wraps the barcode in pipes and percent
            // signs, so 123 becomes %|123|%.
            const QString statement = QStringLiteral("update ") + cards + kVatOfBarcode;
            for (int row = 0; row < count; ++row) {
                progress.card(row + 1, list.rows.text(row, QStringLiteral("nazov")));
                const QString ean = list.rows.text(row, QStringLiteral("ean"));
                shop.exec(statement,
                          {{QStringLiteral("dph"), list.rows.value(row, QStringLiteral("dph"))},
                           {QStringLiteral("vzor"), QStringLiteral("%|") + ean + QStringLiteral("|%")},
                           {QStringLiteral("ean"), ean}});
            }
            services.logBoth(list.endLog);
        }
        // These run after every source has been applied, so only cards that no source touched
        // still sit at 20 or 10.
        step(QStringLiteral("Nastavenie sadzby DPH z 20 na 23 na tych kartach, ktore zostali"),
             QStringLiteral(" set SadzbaDPH=23 where SadzbaDPH in (20)"));
        step(QStringLiteral("Nastavenie sadzby DPH z 10 na 5 na tych kartach, ktore zostali"),
             QStringLiteral(" set SadzbaDPH=5 where SadzbaDPH in (10)"));
        // For example, a card priced 12.30 with VAT at rate 23 gets 12.30 / 1.23 = 10.0000. Cards
        // whose rate is not 5, 19 or 23 keep their old price without VAT.
        step(QStringLiteral("Nastavenie Ceny1 bez dph"),
             QStringLiteral(
                 " set cenapredajna1=round(cenapredajsdph1/((100+sadzbadph)/100),4) where SadzbaDPH "
                 "in (5,19,23)"));
        step(QStringLiteral("Nastavenie SadzbaDPHNakup"), QStringLiteral(" set SadzbaDPHNakup=SadzbaDPH"));

        // Read inside the unit on the same connection, so it sees the job's own updates before
        // they are committed.
        const QHash<qint64, CardVat> after = readCards(shop, cards);
        QList<qint64> keys = after.keys();
        // Sorting the ids gives the report a stable order that does not depend on the hash.
        std::sort(keys.begin(), keys.end());
        for (const qint64 idnum : keys) {
            const CardVat &now = after.value(idnum);
            const auto old = before.constFind(idnum);
            QStringList lines;
            for (int i = 0; i < 5; ++i) {
                // A card missing from the earlier snapshot is compared against empty texts, so
                // each of its non-empty values is listed as a change. A card present only in the
                // earlier snapshot is never listed.
                const QString was = old == before.cend() ? QString() : old->values[i];
                if (was != now.values[i])
                    lines << kFieldNames[i] + QStringLiteral(": ") + was + QStringLiteral(" -> ") +
                                 now.values[i];
            }
            if (lines.isEmpty())
                continue;
            ++changed;
            reportStep([&](ChangeReport &r) {
                r.line(QStringLiteral("Názov karty: ") + now.nazov);
                r.line(QStringLiteral("EAN: ") + now.ean);
                for (const QString &line : lines)
                    r.line(line);
                r.line(QStringLiteral("------"));
            });
        }
        // The report file is written while the unit is still open. A write failure only drops the
        // report and the rates are still committed.
        reportStep([](ChangeReport &r) { r.writeNow(); });
        // If the commit throws, cardsWritten stays false and the failure is reported as an undone
        // job.
        unit.commit();
        cardsWritten = true;
        // The report takes its name once the rates it lists have lasted.
        QString keptReport;
        // Asked only after the commit; the report's path becomes the outcome's target only when
        // keep() succeeds.
        reportStep([&](ChangeReport &r) {
            if (r.keep())
                keptReport = r.target();
        });
        services.LogovanieSubor(QStringLiteral("Zmena sadzieb DPH - pocet zmenenych kariet: ") +
                                QString::number(changed));
        outcome.status = ExportOutcome::Status::Done;
        outcome.rows = changed;
        outcome.target = keptReport;
        services.dialogs.inform(QStringLiteral(
            "Nastavenie sadzieb DPH je ukončené. Sadzby DPH sa na kartách nastavili z Vami zadefinovaných "
            "údajov "
            "v políčku podľa manuálu a z číselníkov našich ZEF-Cloud databáz.Vo vlastnom záujme si "
            "skontrolujte nastavenia sadzieb DPH na kartách v programe AVU-Oberon, prípadne ich dodatočne "
            "zmeňte."));
        if (!keptReport.isEmpty())
            services.shell.open(keptReport);
        // Shown last, after the closing message, so the person learns that the rates were set
        // without the report.
        if (!reportProblem.isEmpty())
            services.dialogs.inform(reportProblem +
                                    QStringLiteral("\n\nSadzby DPH sa nastavili bez prehľadu zmien."));
    } catch (const Error &error) {
        // After the commit, the status is switched to Stopped and carries the count of cards that
        // were really changed.
        reportPriceJobFailure(services, outcome, input.overviewId, error);
        // A failure after the unit (a closing log line) finds the rates set.
        if (cardsWritten) {
            outcome.status = ExportOutcome::Status::Stopped;
            outcome.processed = changed;
            outcome.rows = changed;
        }
    }
    return outcome;
}

} // namespace zef::exports
