/*
 * Serves the calculation page's order proposal from the central database. categories() and
 * exists() query the partner's categories and cards, pocetDni() reads and checks the day count
 * from the server parameters, and load() binds partner, days and category to fetch one category's
 * proposal rows. fill() walks those rows and hands each positive quantity to an OrderEntry built
 * on a copy of the services whose dialogs are replaced by FillUnits, so items are committed in
 * units. A scope guard keeps the run state's calculation flag set only for the duration of fill().
 */
#include "calc/CalculationProposal.h"

#include "calc/CalcStatements.h"
#include "calc/FillUnits.h"
#include "order/OrderEntry.h"
#include "platform/Error.h"
#include "platform/Feedback.h"
#include "services/Services.h"

namespace zef {

namespace {

// The working order is told that quantities are pieces while the fill runs,
// and forgets it however the fill ends.
class CalculationEntryFlag {
public:
    // Set on construction and cleared in the destructor, so an exception leaving fill() clears it
    // too; copying is deleted so only one guard owns the clearing.
    explicit CalculationEntryFlag(bool &flag) : m_flag(flag) { m_flag = true; }
    ~CalculationEntryFlag() { m_flag = false; }
    CalculationEntryFlag(const CalculationEntryFlag &) = delete;
    CalculationEntryFlag &operator=(const CalculationEntryFlag &) = delete;

private:
    bool &m_flag;
};

} // namespace

CalculationProposal::CalculationProposal(Services &services) : m_services(services)
{
}

ProposalCategories CalculationProposal::categories()
{
    const SqlRows rows = m_services.db.query(calcstatements::kCategories,
                                             {{QStringLiteral("CisloPartnera"), m_services.state.Partner}});
    ProposalCategories result;
    for (int i = 0; i < rows.count(); ++i) {
        const QVariant name = rows.value(i, 0);
        // A NULL name from the query becomes the unnamed category; every other row is a named
        // category with the unnamed marker false.
        result << (name.isNull() ? ProposalCategory::withoutName()
                                 : ProposalCategory{name.toString(), false});
    }
    return result;
}

int CalculationProposal::pocetDni()
{
    const QString value = m_services.GetINI(QStringLiteral("KalkulaciaPocetDni"));
    bool ok = false;
    const int days = value.trimmed().toInt(&ok);
    // toInt fails on empty or non-numeric text, so an empty parameter also throws; " 7 " gives 7
    // after trimming, while "0" or "2.5" throw.
    if (!ok || days < 1)
        throw Error(QStringLiteral("Parameter servera KalkulaciaPocetDni má hodnotu \"%1\", počet dní "
                                   "kalkulácie musí byť celé číslo 1 alebo väčšie.")
                        .arg(value));
    return days;
}

SqlRows CalculationProposal::load(const std::optional<ProposalCategory> &category, int days)
{
    QVariantMap binds{{QStringLiteral("CisloPartnera"), m_services.state.Partner},
                      {QStringLiteral("PocetDni"), QString::number(days)}};
    // The unnamed category has its own statement, which takes no Kategoria bind.
    if (category && category->unnamed)
        return m_services.db.query(calcstatements::kProposalWithoutCategory, binds);
    binds.insert(QStringLiteral("Kategoria"), category ? category->name : QStringLiteral("NULL"));
    return m_services.db.query(calcstatements::kProposal, binds);
}

bool CalculationProposal::exists(const ProposalCategory &category)
{
    QVariantMap binds{{QStringLiteral("CisloPartnera"), m_services.state.Partner}};
    // firstText() is parsed with toInt, so text that is not a whole number gives 0 and reads as no
    // cards.
    if (category.unnamed)
        return m_services.db.query(calcstatements::kCardsWithoutCategory, binds).firstText().toInt() > 0;
    binds.insert(QStringLiteral("Kategoria"), category.name);
    return m_services.db.query(calcstatements::kCategoryCards, binds).firstText().toInt() > 0;
}

int CalculationProposal::fill(const SqlRows &rows, Feedback &feedback)
{
    const FeedbackRun run(feedback, FeedbackRun::GuardOnly);
    // When the feedback run is not entered, nothing is written and the flag is never set.
    if (!run.entered())
        return 0;
    // Declared before units and entry, so it is destroyed after them: the flag is still set while
    // FillUnits commits in its destructor.
    const CalculationEntryFlag flag(m_services.state.VkladanieTovaruDoObjednavkyZKalkulacie);
    // The items go in units of up to a hundred; the entry's messages go
    // through the units, which commit before anything is shown.
    FillUnits units(m_services.db, m_services.dialogs);
    // The same services with units where m_services.dialogs would stand, so OrderEntry writes
    // through the same db.
    Services fillServices{m_services.state,  m_services.settings,   m_services.db,       units,
                          m_services.shell,  m_services.clock,      m_services.regional, m_services.localLog,
                          m_services.params, m_services.centralLog, m_services.shopDb};
    OrderEntry entry(fillServices, OrderEntry::Reads::OncePerRun);
    const int kodId = rows.columnIndex(QStringLiteral("kod_id"));
    const int nazov = rows.columnIndex(QStringLiteral("nazov"));
    const int proposal = rows.columnIndex(QStringLiteral("treba_objednat"));
    // A missing column throws before any item is written.
    if (kodId < 0 || nazov < 0 || proposal < 0)
        throw Error(QStringLiteral("Návrh objednávky nemá stĺpce kod_id, nazov a treba_objednat."));

    feedback.setRange(0, rows.count());
    feedback.step(0);
    int inserted = 0;
    for (int i = 0; i < rows.count(); ++i) {
        if (feedback.isCanceled())
            break;
        const QVariant value = rows.value(i, proposal);
        // Truncated toward zero: 3.9 gives 3 pieces, 0.5 gives 0 and the row is skipped; NULL
        // counts as 0.
        const qint64 pieces = value.isNull() ? 0 : qint64(value.toDouble());
        if (pieces > 0) {
            feedback.setStatus(0, QStringLiteral("Položka: ") + rows.text(i, nazov) +
                                      QStringLiteral(", počet: ") + QString::number(pieces));
            // Called before each item, so the 101st item commits the first hundred and opens the
            // next unit.
            units.itemStarts();
            entry.VlozTovarDoObj(rows.text(i, kodId), QString::number(pieces));
            ++inserted;
        }
        // Progress moves for every row, skipped or not; a cancel breaks out but still reaches the
        // commit below.
        feedback.step(i);
    }
    // Commits the last, partly full unit; after an exception FillUnits' destructor does this
    // instead.
    units.commit();
    return inserted;
}

QString CalculationProposal::noGoodsStatus(const ProposalCategory &category)
{
    return QStringLiteral("V kategórii \"%1\" nie sú žiadne tovary.").arg(category.caption());
}

QString CalculationProposal::goneMessage(const ProposalCategory &category)
{
    return QStringLiteral("Kategória \"%1\" už neexistuje.").arg(category.caption());
}

} // namespace zef
