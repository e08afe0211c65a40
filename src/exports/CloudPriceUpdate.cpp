#include "exports/CloudPriceUpdate.h"

#include "exports/PriceJobStatements.h"
#include "platform/Error.h"
#include "platform/Feedback.h"
#include "platform/sql/SqlTransaction.h"
#include "services/Services.h"
#include "shopdb/OberonTables.h"
#include "shopdb/ShopDb.h"

#include <QDir>

namespace zef::exports {

namespace {

using namespace pricestatements;

const QString kLogPrefix = QStringLiteral("Aktualizacia cien z Sorba Cloudu - ");

// The block of one changed card; the separator line ends in LF CR, as the
// shops' tools that read these reports expect.
void writeBlock(ChangeReport &report, const QString &nazov, const QString &ean, const QString &cloudPrice,
                const QString &shopPrice)
{
    report.line(QStringLiteral("Názov karty: ") + nazov);
    report.line(QStringLiteral("EAN: ") + ean);
    report.line(QStringLiteral("Cena na SORBA centrále: ") + cloudPrice);
    report.line(QStringLiteral("Cena u zákazníka AVU  : ") + shopPrice);
    report.line(QStringLiteral("------\n\r"));
    report.line(QString());
}

} // namespace

ExportOutcome runCloudPriceUpdate(Services &services, Feedback &feedback, const PriceJobInput &input)
{
    ExportOutcome outcome;
    outcome.typ = QStringLiteral("4");
    // With the link switched off the shop's connection settings are not
    // meant to be used: the attempt would only end in the advice to restart
    // the computer, and the log would not say why nothing changed.
    if (services.GetINI(QStringLiteral("ExternalDB_Use")) != QLatin1String("1")) {
        reportPriceJobFailure(services, outcome, input.overviewId,
                              Error(QStringLiteral("Prepojenie na informačný systém predajne je vypnuté "
                                                   "(ExternalDB_Use), ceny na kartách sa nezmenili.")));
        return outcome;
    }
    const QString S = checkedSklad(services, outcome, input.overviewId);
    if (S.isEmpty())
        return outcome;
    const QString cards = oberonTable(QStringLiteral("SkladoveKarty"), S);

    ShopDb &shopDb = services.shopDb;
    shopDb.ConnectToExternalDB();
    if (!shopDb.DB_Connect_External.isOpen()) {
        outcome.status = ExportOutcome::Status::NotConnected;
        return outcome;
    }
    shopDb.ConnectToCloudSorbaDB();
    if (!shopDb.DB_Connect_Cloud_Sorba.isOpen()) {
        outcome.status = ExportOutcome::Status::NotConnected;
        return outcome;
    }
    ShopConnection &shop = shopDb.DB_Connect_External;
    ShopConnection &cloud = shopDb.DB_Connect_Cloud_Sorba;
    ConnectionTransactions host = shop.transactions();
    // Cards whose change lasted, and cloud cards whose unit (card and rule
    // items) lasted, also when a later card stops the run.
    int changed = 0;
    int processed = 0;

    try {
        ChangeReport report(services, input,
                            {QStringLiteral("Neexistuje adresár na export štatistiky zmien cien: "), true});
        // A report that cannot be written (a name outside CESTA, a missing
        // folder, an old report that cannot be replaced) stops the job
        // before anything is deleted.
        report.open();
        services.logBoth(kLogPrefix +
                         QStringLiteral("Vymaz starsich uz neplatnych akcii 6 mesiacov dozadu - start"));
        {
            // A rule never loses its items without going itself, nor the other way.
            SqlTransaction unit(host);
            shop.exec(kDeleteOldRuleItems50);
            shop.exec(kDeleteOldRules50);
            unit.commit();
        }
        services.logBoth(kLogPrefix +
                         QStringLiteral("Vymaz starsich uz neplatnych akcii 6 mesiacov dozadu - koniec"));

        ShopQuery cloudCards = cloud.query(kCloudCards);
        const int count = cloudCards.size();
        {
            PriceJobProgress progress(feedback,
                                      QStringLiteral("Aktualizácia cien na kartách a akciách z SORBA "
                                                     "Centrály"),
                                      count);
            services.logBoth(QStringLiteral("Aktualizacia cien z SORBA Cloud - start, pocet kariet:") +
                             QString::number(count));
            report.announce();
            QString unfinishedCard;
            try {
                int position = 0;
                while (cloudCards.next()) {
                    ++position;
                    const QString nazov = cloudCards.text(QStringLiteral("Nazov"));
                    progress.card(position, nazov);
                    const QString ean = cloudCards.text(QStringLiteral("EAN"));
                    const QString p1 = priceText(cloudCards.value(QStringLiteral("CenaPredajna1")));
                    const QString p1v = priceText(cloudCards.value(QStringLiteral("CenaPredajSDPH1")));
                    const QVariantMap binds = {{QStringLiteral("p1"), p1},
                                               {QStringLiteral("p1v"), p1v},
                                               {QStringLiteral("ean"), u'%' + ean + u'%'}};
                    const QString shopPrice = priceText(
                        shop.value(shopPriceOfBarcode(cards), {{QStringLiteral("ean"), u'%' + ean + u'%'}}));

                    SqlTransaction unit(host);
                    QString cardUpdate;
                    if (!shopPrice.isEmpty() && shopPrice != p1v) {
                        cardUpdate = cloudPriceUpdate(cards);
                        shop.exec(cardUpdate, binds);
                        // On the disk before the change lasts: a full disk
                        // stops the run with this card unchanged.
                        unfinishedCard = nazov;
                        writeBlock(report, nazov, ean, p1v, shopPrice);
                        report.writeNow();
                    }
                    shop.exec(kRuleItemPriceUpdate, binds);
                    unit.commit();
                    ++processed;
                    // Counted as soon as it lasts: a log that cannot be
                    // written afterwards must not report it as not done.
                    if (!unfinishedCard.isEmpty()) {
                        unfinishedCard.clear();
                        ++changed;
                        progress.note(QStringLiteral("Počet zmenených cien na kartách: ") +
                                      QString::number(changed));
                    }
                    // Logged once the card's unit lasts: a line in zef.log
                    // never claims a change that was rolled back.
                    if (!cardUpdate.isEmpty())
                        services.LogovanieSubor(kLogPrefix + QStringLiteral("Karta: ") + nazov +
                                                QStringLiteral(",sql:") +
                                                statementWithValues(cardUpdate, binds));
                    services.LogovanieSubor(kLogPrefix + QStringLiteral("Cenotvorba: ") + nazov +
                                            QStringLiteral(",sql:") +
                                            statementWithValues(kRuleItemPriceUpdate, binds));
                }
            } catch (const Error &error) {
                // What was changed stays changed: the report keeps saying so.
                services.LogovanieSubor(kLogPrefix + QStringLiteral("pocet zmenenych kariet: ") +
                                        QString::number(changed) + QStringLiteral(" (prerusene chybou)"));
                try {
                    if (!unfinishedCard.isEmpty())
                        report.line(QStringLiteral("Zmena karty ") + unfinishedCard +
                                    QStringLiteral(" sa pre chybu nevykonala."));
                    if (changed > 0 || !unfinishedCard.isEmpty()) {
                        report.line(QStringLiteral("Aktualizácia cien sa prerušila chybou, ďalšie karty sa "
                                                   "nespracovali: ") +
                                    QString(error.message()).replace(u'\n', u' '));
                        if (report.keep())
                            outcome.target = report.target();
                    } else {
                        report.discard();
                    }
                } catch (const Error &) {
                    report.discard();
                }
                throw;
            }
        }
        services.logBoth(QStringLiteral("Aktualizacia cien z SORBA Cloud - koniec"));
        services.LogovanieSubor(kLogPrefix + QStringLiteral("pocet zmenenych kariet: ") +
                                QString::number(changed));
        outcome.status = ExportOutcome::Status::Done;
        outcome.rows = changed;
        if (report.keep()) {
            outcome.target = report.target();
            services.dialogs.inform(QStringLiteral(
                "Aktualizácia cien z SORBA Cloud je ukončená. Stlačením OK sa zobrazia zmeny cien vo Vašej "
                "databáze v prehľadovom súbore."));
            services.shell.open(report.target());
        }
    } catch (const Error &error) {
        const QString kept = outcome.target;
        if (kept.isEmpty()) {
            reportPriceJobFailure(services, outcome, input.overviewId, error);
        } else {
            reportPriceJobFailure(services, outcome, input.overviewId,
                                  Error(error.message() +
                                        QStringLiteral("\n\nZmeny cien vykonané pred chybou sú v súbore ") +
                                        QDir::toNativeSeparators(kept)));
            outcome.target = kept;
        }
        // The cards processed before the stop keep their new prices.
        if (processed > 0) {
            outcome.status = ExportOutcome::Status::Stopped;
            outcome.rows = changed;
            outcome.processed = processed;
        }
    }
    return outcome;
}

} // namespace zef::exports
