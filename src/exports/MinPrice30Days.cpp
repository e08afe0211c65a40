#include "exports/MinPrice30Days.h"

#include "exports/PriceJobStatements.h"
#include "platform/Feedback.h"
#include "platform/sql/SqlTransaction.h"
#include "services/Services.h"
#include "shopdb/OberonTables.h"
#include "shopdb/ShopDb.h"

#include <QHash>
#include <QStringBuilder>

#include <optional>

namespace zef::exports {

namespace {

using namespace pricestatements;

const QString kLogPrefix = QStringLiteral("Aktualizacia Min cien 30 dni dozadu - ");

// Cards written per statement: one round trip for many cards, a statement
// still small enough for any server's packet limit.
constexpr int kCardsPerUpdate = 1000;

// Two exact decimal texts of one value ("2.2900" and "2.29") compare equal.
QString canonicalPrice(const QString &price)
{
    if (!price.contains(u'.'))
        return price;
    QString text = price;
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

struct DayMinimum {
    QString den;
    QString cena;
    double value = 0; // cena as a number, to find the lowest day
};

// The day of the card's minimum: the first of its lowest days, -1 when it
// sold nothing in the window. The lowest of the days' rounded minimums is
// the rounded minimum of all the window's sales, the view's min_cena.
qsizetype lowestDay(const QList<DayMinimum> &days)
{
    qsizetype lowest = -1;
    for (qsizetype i = 0; i < days.size(); ++i) {
        if (lowest < 0 || days.at(i).value < days.at(lowest).value)
            lowest = i;
    }
    return lowest;
}

// Cards handled together: their sales of the window are read in one
// statement and their new prices written in one.
constexpr int kCardsPerGroup = 1000;

struct ListedCard {
    qint64 idnum = 0;
    QString nazov;
    QString ean;
    QString c1;
    QString c4;
};

// The sales window of the run, as the views compute it; none when no rule
// began within six months.
struct SalesWindow {
    QVariant rule; // the reference rule's idnum
    QString from;
    QString to;
};

// The lowest sale price per day of a group of cards, by card.
QHash<qint64, QList<DayMinimum>> dailyMinimums(ShopConnection &shop, const QString &S,
                                               const std::optional<SalesWindow> &window,
                                               const QList<ListedCard> &group)
{
    QHash<qint64, QList<DayMinimum>> days;
    if (!window || group.isEmpty())
        return days;
    days.reserve(group.size());
    QVariantMap binds = {{QStringLiteral("r1"), window->rule}, {QStringLiteral("r2"), window->rule}};
    for (int i = 0; i < group.size(); ++i)
        binds.insert(QStringLiteral("c") + QString::number(i), group.at(i).idnum);
    ShopQuery rows = shop.query(dailyMinimumPrices(S, int(group.size())), binds);
    while (rows.next()) {
        DayMinimum day{rows.text(1), priceText(rows.value(2))};
        day.value = day.cena.toDouble();
        days[rows.value(0).toLongLong()].append(std::move(day));
    }
    return days;
}

// Writes the cards' new fourth price, many cards per statement.
class CardWriter {
public:
    CardWriter(ShopConnection &shop, QString cards) : m_shop(shop), m_cards(std::move(cards)) {}

    void add(qint64 idnum, const QString &price)
    {
        m_pending.append({idnum, price});
        if (m_pending.size() >= kCardsPerUpdate)
            flush();
    }

    void flush()
    {
        if (m_pending.isEmpty())
            return;
        QString cases;
        QStringList keys;
        QVariantMap binds;
        for (int i = 0; i < m_pending.size(); ++i) {
            const QString n = QString::number(i);
            cases += QStringLiteral(" when :i") + n + QStringLiteral(" then :m") + n;
            keys << QStringLiteral(":k") + n;
            binds.insert(QStringLiteral("i") + n, m_pending.at(i).first);
            binds.insert(QStringLiteral("k") + n, m_pending.at(i).first);
            binds.insert(QStringLiteral("m") + n, m_pending.at(i).second);
        }
        m_shop.exec(QStringLiteral("update ") + m_cards +
                        QStringLiteral(" set CenaPredajna4=0, CenaPredajSDPH4=case idnum") + cases +
                        QStringLiteral(" end where idnum in (") + keys.join(u',') + u')',
                    binds);
        m_written += m_pending.size();
        m_pending.clear();
    }

    qint64 written() const { return m_written; }

private:
    ShopConnection &m_shop;
    QString m_cards;
    QList<QPair<qint64, QString>> m_pending;
    qint64 m_written = 0;
};

} // namespace

ExportOutcome runMinPrice30Days(Services &services, Feedback &feedback, const PriceJobInput &input)
{
    ExportOutcome outcome;
    outcome.typ = QStringLiteral("7");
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
    ShopConnection &shop = shopDb.DB_Connect_External;
    ConnectionTransactions host = shop.transactions();

    // Set once the cards' unit has lasted: a report that fails after it
    // leaves a run that changed the cards.
    bool cardsWritten = false;
    qint64 changed = 0;
    qint64 written = 0;
    try {
        ChangeReport report(
            services, input,
            {QStringLiteral("Neexistuje adresár na export minimálnych cien za 30 dní: "), false});
        // Beside the report, how each minimum came about; the report keeps
        // the block the shops' tools read.
        ChangeReport audit(services, input, {QString(), false}, QStringLiteral("-audit"));
        // Both files are started before anything is deleted: a report that
        // cannot be written stops the job with the shop as it was.
        report.open();
        audit.open();
        services.logBoth(kLogPrefix +
                         QStringLiteral("Vymaz starsich uz neplatnych akcii 6 mesiacov dozadu - start"));
        {
            SqlTransaction unit(host);
            shop.exec(kDeleteOldFlyerRuleItems);
            shop.exec(kDeleteOldFlyerRules);
            unit.commit();
        }
        services.logBoth(kLogPrefix +
                         QStringLiteral("Vymaz starsich uz neplatnych akcii 6 mesiacov dozadu - koniec"));
        services.logBoth(kLogPrefix + QStringLiteral("Vlozenie views - start"));
        shop.exec(minPriceView(S));
        shop.exec(minPriceCardView(S));
        services.logBoth(kLogPrefix + QStringLiteral("Vlozenie views - koniec"));

        ShopQuery list = shop.query(kCardsInValidPromotion);
        const int count = list.size();
        if (count == 0) {
            report.discard();
            audit.discard();
            services.logBoth(
                QStringLiteral("Prepocet min. cien sa spustil, ale v Oberone zrejme nie su ziadne "
                               "akcie s tovarmi pre prepocet."));
            services.LogovanieSubor(kLogPrefix + QStringLiteral("pocet zmenenych kariet: 0"));
            services.dialogs.inform(QStringLiteral(
                "Prepočet minim. cien za posledných 30 dní nie je možný, nakoľko sa v programe AVU/Oberon v "
                "module rozšírenej cenotvorby pravdepodobne nenašli dátumovo platné akcie."));
            outcome.status = ExportOutcome::Status::Done;
            return outcome;
        }

        CardWriter writer(shop, cards);
        {
            PriceJobProgress progress(
                feedback, QStringLiteral("Aktualizácia minimálnych predajných cien za 30 dní dozadu"), count);
            services.logBoth(QStringLiteral("Aktualizacia cien C_4 - start, pocet kariet:") +
                             QString::number(count));
            report.announce();

            // The window the views count sales in, for the audit's head and
            // the per-day trail.
            std::optional<SalesWindow> window;
            ShopQuery reference = shop.query(kReferenceRule);
            if (reference.next()) {
                window = SalesWindow{reference.value(QStringLiteral("idnum")),
                                     reference.text(QStringLiteral("window_from")),
                                     reference.text(QStringLiteral("datebegin"))};
                audit.line(QStringLiteral("Referenčná akcia: id ") + reference.text(QStringLiteral("id")) +
                           QStringLiteral(", názov: ") + reference.text(QStringLiteral("name")) +
                           QStringLiteral(", začiatok (datebegin): ") + window->to);
                audit.line(QStringLiteral("Obdobie predajov (bez hraničných okamihov): od ") + window->from +
                           QStringLiteral(" do ") + window->to);
            } else {
                audit.line(QStringLiteral("Referenčná akcia: žiadna akcia nezačala za posledných 6 mesiacov, "
                                          "obdobie predajov nie je určené; na kartách je predajná cena s DPH "
                                          "(Cena1)."));
            }
            audit.line(QStringLiteral("------"));

            const auto writeGroup = [&](const QList<ListedCard> &group) {
                const QHash<qint64, QList<DayMinimum>> days = dailyMinimums(shop, S, window, group);
                for (const ListedCard &card : group) {
                    const QList<DayMinimum> sales = days.value(card.idnum);
                    const qsizetype lowest = lowestDay(sales);
                    const QString minimum = lowest < 0 ? QString() : sales.at(lowest).cena;
                    const bool fromSales = !minimum.isEmpty() && !isZeroPrice(minimum);
                    const QString &m = fromSales ? minimum : card.c1;
                    report.line(QStringLiteral("Názov karty: ") % card.nazov);
                    report.line(QStringLiteral("EAN: ") % card.ean);
                    report.line(QStringLiteral("Predajná cena s DPH (Cena1): ") % card.c1);
                    report.line(QStringLiteral("Prepočítaná min. cena za 30 dní dozadu  : ") % m);
                    report.line(QStringLiteral("------\n\r"));
                    audit.line(QStringLiteral("Názov karty: ") % card.nazov);
                    audit.line(QStringLiteral("EAN: ") % card.ean);
                    audit.line(QStringLiteral("Pôvodná cena 4 s DPH: ") % card.c4);
                    for (qsizetype i = 0; i < sales.size(); ++i) {
                        const DayMinimum &day = sales.at(i);
                        if (fromSales && i == lowest)
                            audit.line(QStringLiteral("  predaj dňa ") % day.den %
                                       QStringLiteral(", najnižšia cena: ") % day.cena %
                                       QStringLiteral("  <- minimum"));
                        else
                            audit.line(QStringLiteral("  predaj dňa ") % day.den %
                                       QStringLiteral(", najnižšia cena: ") % day.cena);
                    }
                    if (sales.isEmpty())
                        audit.line(
                            QStringLiteral("  bez predajov v období: použitá predajná cena s DPH (Cena1)"));
                    else if (!fromSales)
                        audit.line(
                            QStringLiteral("  najnižšia cena je 0: použitá predajná cena s DPH (Cena1)"));
                    if (m.isEmpty()) {
                        audit.line(QStringLiteral("  karta nemá predajnú cenu s DPH: zostala bez zmeny"));
                    } else {
                        audit.line(QStringLiteral("  nová cena 4 s DPH: ") % m);
                        writer.add(card.idnum, m);
                        if (canonicalPrice(m) != canonicalPrice(card.c4))
                            ++changed;
                    }
                    audit.line(QStringLiteral("------"));
                }
            };

            SqlTransaction unit(host);
            QList<ListedCard> group;
            group.reserve(kCardsPerGroup);
            int position = 0;
            while (list.next()) {
                ++position;
                ListedCard card;
                card.nazov = list.text(QStringLiteral("nazov"));
                progress.card(position, card.nazov);
                card.idnum = list.value(QStringLiteral("idnum")).toLongLong();
                card.ean = list.text(QStringLiteral("ean"));
                card.c1 = priceText(list.value(QStringLiteral("CenaPredajSDPH1")));
                card.c4 = priceText(list.value(QStringLiteral("CenaPredajSDPH4")));
                group.append(card);
                if (group.size() >= kCardsPerGroup) {
                    writeGroup(group);
                    group.clear();
                }
            }
            writeGroup(group);
            writer.flush();
            // Both files on the disk before the cards' change lasts; they
            // take their names only once it has: a failed commit leaves the
            // old report and the cards as they were.
            report.writeNow();
            audit.writeNow();
            unit.commit();
            cardsWritten = true;
            written = writer.written();
        }
        const bool kept = report.keep();
        audit.keep();
        services.logBoth(QStringLiteral("Prepocet min. cien 30 dni dozadu - koniec"));
        services.LogovanieSubor(kLogPrefix + QStringLiteral("pocet zapisanych kariet: ") +
                                QString::number(written) + QStringLiteral(", pocet zmenenych kariet: ") +
                                QString::number(changed));
        outcome.status = ExportOutcome::Status::Done;
        outcome.rows = changed;
        if (kept) {
            outcome.target = report.target();
            services.dialogs.inform(QStringLiteral("Prepočet minim. cien 30 dní dozadu je ukončený. "
                                                   "Stlačením OK sa zobrazí prehľad jednotlivých "
                                                   "položiek a prepočítaných cien vo Vašej databáze."));
            services.shell.open(outcome.target);
        }
    } catch (const Error &error) {
        if (!cardsWritten) {
            reportPriceJobFailure(services, outcome, input.overviewId, error);
        } else {
            // The cards have their new prices; only a file (or a log line)
            // after them failed.
            reportPriceJobFailure(
                services, outcome, input.overviewId,
                Error(error.message() + QStringLiteral("\n\nMinimálne ceny na kartách sa zmenili.")));
            outcome.status = ExportOutcome::Status::Stopped;
            outcome.processed = written;
            outcome.rows = changed;
        }
    }
    return outcome;
}

} // namespace zef::exports
