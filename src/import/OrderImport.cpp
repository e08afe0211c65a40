#include "import/OrderImport.h"

#include "import/ImportStatements.h"
#include "import/ShopLines.h"
#include "order/OrderEntry.h"
#include "order/OrderSending.h"
#include "order/OrderStatements.h"
#include "order/OrderThresholds.h"
#include "platform/sql/NumberBind.h"
#include "services/ServiceStatements.h"
#include "services/Services.h"

#include <QFileInfo>
#include <QHash>
#include <QPair>

#include <cmath>
#include <optional>

namespace zef {

namespace {

const QString kResumeQuestion =
    QStringLiteral("V systéme máte rozpracovaný import objednávky/objednávok - v predchádzajúcom spracovaní "
                   "importovaného súboru došlo k nejakej chybe, alebo ste spracovanie prerušili.") +
    QStringLiteral("\n\r\n\r") +
    QStringLiteral("Po stlačení tlačítka -Áno/Yes- bude proces spracovania objednávok pokračovať ďalej tam, "
                   "kde došlo k prerušeniu. Ak stlačíte tlačítko -Nie/No-, predchádzajúce spracovanie "
                   "objednávok zo súboru sa zruší.") +
    QStringLiteral("\n\r\n\r") + QStringLiteral("Prajete si pokračovať v spracovaní objednávok ?");

// The one rule for an imported quantity, in the file check and in the
// processing alike: a whole number from 0 (the goods are removed) to this
// bound. A file that passes the check can therefore always be processed,
// the sums cannot overflow, and no negative quantity reaches the wholesaler.
constexpr qint64 kMaxQuantity = 999999;
const QString kQuantityRule = QStringLiteral("celé číslo od 0 do 999999");

bool isOrderQuantity(qint64 quantity)
{
    return quantity >= 0 && quantity <= kMaxQuantity;
}

// A summed quantity as the whole number of pieces it must be.
bool orderQuantity(const QVariant &value, qint64 *result)
{
    if (value.isNull())
        return false;
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok || !std::isfinite(d) || d != std::floor(d) || d < 0 || d > double(kMaxQuantity))
        return false;
    *result = qint64(d);
    return true;
}

// Shows at most this much of a wrong value, which may be binary garbage.
QString shortened(const QString &text)
{
    QString shown = text.left(20);
    for (QChar &c : shown)
        if (c.unicode() < 0x20)
            c = u'?';
    return text.size() > 20 ? shown + QStringLiteral("...") : shown;
}

const QString kOrderedItem = QStringLiteral("Objednávaná položka: ");

// Pending lines stored per round trip: the progress still moves on a long file.
constexpr int kPendingLinesPerBatch = 500;
const QString kDryRunChoice = QStringLiteral("Skúška bez odoslania");

// As long as the note dialog lets a note be; the wholesaler's column would
// refuse or cut a longer one anyway.
constexpr int kMaxNoteLength = 250;

// The item a loop is at, on the third status line ("label position / count"),
// and the bar moved there; the window processes pending events meanwhile.
void showItem(Feedback &feedback, const QString &label, int position, int count)
{
    feedback.setStatus(2, label + QString::number(position) + QStringLiteral(" / ") + QString::number(count));
    feedback.step(position);
}

// One phase of the import in the progress window, under the import's titles;
// the window closes when the phase ends, also by an error.
class ImportPhase {
public:
    explicit ImportPhase(Feedback &feedback) : m_feedback(feedback)
    {
        m_feedback.setTitle(QStringLiteral("Hromadné objednávanie tovaru - Import objednávky"),
                            QStringLiteral("Prosím čakajte..."));
        m_feedback.begin();
    }
    ~ImportPhase() { m_feedback.end(); }
    ImportPhase(const ImportPhase &) = delete;
    ImportPhase &operator=(const ImportPhase &) = delete;

private:
    Feedback &m_feedback;
};

} // namespace

OrderImport::OrderImport(Services &services, Feedback &feedback)
    : m_services(services), m_feedback(feedback), m_statistics(services)
{
    CSVSubor.QuoteDelimiter = u'"';
    CSVSubor.CommaSeparator = u';';
    CSVSubor.TrimBlanks = true;
    CSVSubor.AddNumbersColumn = false;
}

OrderImport::~OrderImport() = default;

QString OrderImport::importCondition(const RunState &state)
{
    const QString &condition = state.INI_PodmienkaImportObjPlatneKarty;
    if (!servicestatements::isGoodsCondition(condition))
        throw Error(
            QStringLiteral("Neplatná podmienka kariet pre import objednávok: \"%1\".").arg(condition));
    return condition;
}

void OrderImport::BT_IMG_ImportClick(const std::function<void()> &refreshObj,
                                     const std::function<void(const ImportReport &)> &showReport)
{
    // The import impersonates shops and keeps the window responsive while it
    // works: a second press of the button (or a job) starts nothing meanwhile.
    const FeedbackRun running(m_feedback, FeedbackRun::GuardOnly);
    if (!running.entered())
        return;
    Dialogs &dialogs = m_services.dialogs;
    RunState &state = m_services.state;
    m_services.Logovanie(QStringLiteral("Stlacenie tlacitka Import objednavky"));
    m_statistics.clearCapture();

    if (PocetRozpracovanychRiadkov() > 0) {
        if (dialogs.confirm(kResumeQuestion)) {
            withReport(ImportReport::Mode::Resume, QString(), [&] {
                m_report->setLines(pendingLines());
                m_statistics.captureNotOrdered();
                ImportObjednavky_SpracovanieObjImportAGenerovanieObjednavok();
            });
            ImportObjednavky_UkoncenieSpracovaniaObjednavok();
            if (showReport && m_lastReport)
                showReport(*m_lastReport);
        } else {
            ImportObjednavky_ZmazaniePredchadzajucejObjednavky();
            dialogs.inform(
                QStringLiteral("Predchádzajúci import súboru CSV s objednávkami bol zo systému zmazaný. "
                               "Teraz možete použit funkciu importovania objednávok z CSV súboru "
                               "ešte raz."));
        }
        if (refreshObj)
            refreshObj();
        return;
    }

    // Besides Yes and No the person may try the file first: everything is
    // checked, nothing is stored or sent.
    const int choice =
        dialogs.choose(QStringLiteral("Prajete si zmazať rozpracovanú objednávku a načítať objednávku z CSV "
                                      "súboru ?"),
                       {QStringLiteral("Áno"), kDryRunChoice, QStringLiteral("Nie")});
    if (choice != 0 && choice != 1)
        return;

    const QString fileName = dialogs.openFileName(QStringLiteral("Import objednávky z CSV súboru"),
                                                  QStringLiteral("CSV Súbor|*.csv"));
    if (fileName.isEmpty()) {
        dialogs.inform(QStringLiteral("Výber súboru pre import bol prerušený."));
    } else if (choice == 1) {
        const ImportReport report = SkuskaImportu(fileName);
        if (showReport)
            showReport(report);
    } else {
        withReport(ImportReport::Mode::Manual, QFileInfo(fileName).fileName(), [&] {
            NacitajSubor(fileName);
            state.ImportJednejObjednavkyZTabulkyObjImport_MazaniePoloziek = true;
            ImportObjednavky_ZmazaniePredchadzajucejObjednavky();
            ImportObjednavky_ImportPoloziekDoObjImportZCSVSuboru();
            m_statistics.captureNotOrdered();
            ImportObjednavky_SpracovanieObjImportAGenerovanieObjednavok();
        });
        ImportObjednavky_UkoncenieSpracovaniaObjednavok();
        if (showReport && m_lastReport)
            showReport(*m_lastReport);
    }
    if (refreshObj)
        refreshObj();
}

void OrderImport::withReport(ImportReport::Mode mode, const QString &file, const std::function<void()> &work)
{
    m_report = std::make_unique<ImportReportBuilder>(m_services, mode, file);
    try {
        work();
    } catch (const Error &e) {
        if (m_report->fileReason() == ImportReason::None)
            m_report->stop(ImportReason::Stopped, QString(e.message()).replace(u'\n', u' '));
        finishReport();
        throw;
    } catch (const std::exception &e) {
        if (m_report->fileReason() == ImportReason::None)
            m_report->stop(ImportReason::Stopped, QString::fromLocal8Bit(e.what()));
        finishReport();
        throw;
    }
    finishReport();
}

const ImportReport &OrderImport::finishReport()
{
    m_lastReport = m_report->finish();
    m_report.reset();
    m_lastReportPath.clear();
    // The report is what the run tells afterwards; a report that cannot be
    // written must not hide what the run did, and the log still says it.
    try {
        m_lastReportPath = m_lastReport->write(m_statistics.folder());
    } catch (const Error &e) {
        try {
            m_services.LogovanieSubor(e.message());
        } catch (const std::exception &) {
        }
    }
    try {
        for (const QString &line : m_lastReport->logLines())
            m_services.LogovanieSubor(line);
        if (!m_lastReportPath.isEmpty())
            m_services.LogovanieSubor(QStringLiteral("Report importu: ") + m_lastReportPath);
    } catch (const std::exception &) {
        // The error of the run itself goes on to its caller.
    }
    return *m_lastReport;
}

QList<ImportLine> OrderImport::pendingLines()
{
    const SqlRows rows = m_services.db.query(
        importstatements::kPendingLines, {{QStringLiteral("partner"), numberBind(m_services.state.Partner)}});
    QList<ImportLine> lines;
    lines.reserve(rows.count());
    for (int r = 0; r < rows.count(); ++r) {
        ImportLine line;
        line.intKod = rows.text(r, 0);
        line.quantity = rows.text(r, 1);
        line.pocet = qint64(std::llround(rows.value(r, 1).toDouble()));
        line.identifier = rows.text(r, 2);
        lines.append(line);
    }
    return lines;
}

namespace {

// The pending import in a few words for one log line: the identifiers, and
// the lines without one.
QString pendingDescription(const SqlRows &pending)
{
    QStringList parts;
    for (int r = 0; r < pending.count(); ++r) {
        const QString identifier = pending.text(r, 0);
        if (identifier.isEmpty())
            parts << QStringLiteral("riadky bez identifikatora (%1)").arg(pending.text(r, 1));
        else
            parts << identifier;
    }
    return parts.isEmpty() ? QStringLiteral("ziadne") : parts.join(QStringLiteral(", "));
}

} // namespace

QString OrderImport::unreadable(const QString &fileName)
{
    const QFileInfo file(fileName);
    if (fileName.isEmpty())
        return QStringLiteral("nebol zadany subor.");
    if (file.isDir())
        return fileName + QStringLiteral(" je priecinok, nie subor.");
    if (!file.exists())
        return QStringLiteral("subor ") + fileName + QStringLiteral(" neexistuje.");
    if (!file.isFile() || !file.isReadable())
        return QStringLiteral("subor ") + fileName + QStringLiteral(" sa neda citat.");
    return {};
}

OrderImport::AutomatResult OrderImport::Automat_ImportObjednavky(const QString &fileName)
{
    // The scheduler learns of a refused file only from the exit code; the
    // local log says which file and why.
    const QString refused = QStringLiteral("Automat: Import objednavky sa nevykonal - ");
    if (const QString why = unreadable(fileName); !why.isEmpty()) {
        m_services.LogovanieSubor(refused + why);
        return AutomatResult::NotRun;
    }
    const FeedbackRun running(m_feedback, FeedbackRun::GuardOnly);
    if (!running.entered()) {
        m_services.LogovanieSubor(refused + QStringLiteral("iny import prave prebieha."));
        return AutomatResult::NotRun;
    }
    m_services.logBoth(QStringLiteral("Automat: Import objednavky zaciatok"));
    const QVariant partner = numberBind(m_services.state.Partner);
    // An earlier import still pending is resumed instead of reading the file
    // (the lines of an interrupted run must not wait another night), but the
    // file is then not imported, which the scheduler must learn.
    const SqlRows pendingBefore =
        m_services.db.query(importstatements::kPendingByIdentifier, {{QStringLiteral("partner"), partner}});
    const bool resume = !pendingBefore.isEmpty();
    SqlRows pendingAfter;
    withReport(resume ? ImportReport::Mode::AutomaticResume : ImportReport::Mode::Automatic,
               QFileInfo(fileName).fileName(), [&] {
                   NacitajSubor(fileName);
                   if (!resume) {
                       m_services.logBoth(
                           QStringLiteral("Automat: Import objednavky - import poloziek zo suboru"));
                       ImportObjednavky_ImportPoloziekDoObjImportZCSVSuboru();
                   } else {
                       m_report->setLines(pendingLines());
                   }
                   m_services.logBoth(QStringLiteral(
                       "Automat: Import objednavky - spracovanie poloziek zo suboru (ak pred tymto riadkom "
                       "nie je IMPORT poloziek, ide o RESUME)"));
                   ImportObjednavky_SpracovanieObjImportAGenerovanieObjednavok();
                   m_services.logBoth(QStringLiteral("Automat: Import objednavky koniec"));
                   pendingAfter = m_services.db.query(importstatements::kPendingByIdentifier,
                                                      {{QStringLiteral("partner"), partner}});
                   if (resume)
                       m_report->stop(ImportReason::ImportPending,
                                      QStringLiteral("%1; rozpracované: %2")
                                          .arg(m_fileName, pendingDescription(pendingBefore)));
               });

    if (resume) {
        m_services.LogovanieSubor(
            QStringLiteral(
                "Automat: Import objednavky - subor %1 sa neimportoval: v systeme bol rozpracovany "
                "predchadzajuci import (%2), spracoval sa namiesto suboru. Stale rozpracovane: %3. "
                "Subor treba importovat znova.")
                .arg(m_fileName, pendingDescription(pendingBefore), pendingDescription(pendingAfter)));
        return AutomatResult::FileNotImported;
    }
    if (!pendingAfter.isEmpty()) {
        m_services.LogovanieSubor(
            QStringLiteral("Automat: Import objednavky - subor %1: neodoslane prevadzky, ich riadky zostali "
                           "rozpracovane: %2 (neplatne identifikatory: %3).")
                .arg(m_fileName, pendingDescription(pendingAfter),
                     m_refusedIdentifiers.isEmpty() ? QStringLiteral("ziadne")
                                                    : m_refusedIdentifiers.join(QStringLiteral(", "))));
        return AutomatResult::NotAllOrdered;
    }
    if (m_lastReport && m_lastReport->exitCode() != 0) {
        m_services.LogovanieSubor(
            QStringLiteral("Automat: Import objednavky - subor %1: neobjednanych riadkov %2, su vymenovane "
                           "vyssie a v reporte %3.")
                .arg(m_fileName, QString::number(m_lastReport->notOrderedLines()), m_lastReportPath));
        return AutomatResult::NotAllOrdered;
    }
    return AutomatResult::Done;
}

ImportReport OrderImport::SkuskaImportu(const QString &fileName)
{
    withReport(ImportReport::Mode::DryRun, QFileInfo(fileName).fileName(), [&] {
        // The automatic job would resume a pending import and leave the file:
        // the dry run says so, and still checks the file.
        const SqlRows pending =
            m_services.db.query(importstatements::kPendingByIdentifier,
                                {{QStringLiteral("partner"), numberBind(m_services.state.Partner)}});
        if (!pending.isEmpty())
            m_report->stop(ImportReason::ImportPending,
                           QStringLiteral("%1; rozpracované: %2")
                               .arg(QFileInfo(fileName).fileName(), pendingDescription(pending)));
        loadFile(fileName);
        const FileCheck checked = checkFile();
        const QString refusal = refusalMessage(checked);
        if (!refusal.isEmpty()) {
            m_report->refuseFile(checked.binary ? ImportReason::NotTextFile : ImportReason::QuantityRefused,
                                 QString(refusal).replace(u'\n', u' '), checked.refused);
        } else {
            m_report->setLines(checked.lines);
            dryRunShops(checked.lines);
        }
    });
    return *m_lastReport;
}

void OrderImport::dryRunShops(const QList<ImportLine> &lines)
{
    RunState &state = m_services.state;
    QStringList identifiers;
    for (const ImportLine &line : lines)
        if (!line.identifier.isEmpty() && !identifiers.contains(line.identifier))
            identifiers << line.identifier;
    if (identifiers.isEmpty()) {
        OrderEntry entry(m_services, OrderEntry::Reads::OncePerRun);
        for (const auto &[kodId, pocet] : m_report->orderableCards(QString()))
            m_report->entered(QString(), kodId, entry.plan(kodId, QString::number(pocet)));
        m_report->orderFromEntries(QString());
        return;
    }

    // The entry rules read the shop's own server parameters: the dry run
    // acts as each shop as the processing does, and is the importing partner
    // again afterwards, whatever ends it.
    struct RestorePartner {
        RunState &state;
        QString partner = state.Partner, heslo = state.Heslo, identifikator = state.Identifikator;
        ~RestorePartner()
        {
            state.Partner = partner;
            state.Heslo = heslo;
            state.Identifikator = identifikator;
        }
    } restore{state};
    for (const QString &identifier : identifiers) {
        const bool wellFormed = RunState::isWellFormedIdentifier(identifier);
        if (!wellFormed) {
            m_report->shopChecked(identifier, false, QString(), QString());
            continue;
        }
        state.splitIdentifier(identifier);
        const SqlRows login = m_services.db.query(
            servicestatements::kPartnerByLogin,
            {{QStringLiteral("id"), numberBind(state.Partner)}, {QStringLiteral("heslo"), state.Heslo}});
        const bool known = login.count() == 1;
        m_report->shopChecked(identifier, known, QString(), known ? login.text(0, 2) : QString());
        if (!known)
            continue;
        OrderEntry entry(m_services, OrderEntry::Reads::OncePerRun);
        for (const auto &[kodId, pocet] : m_report->orderableCards(identifier))
            m_report->entered(identifier, kodId, entry.plan(kodId, QString::number(pocet)));
        m_report->orderFromEntries(identifier);
    }
}

std::optional<int> OrderImport::Automat_SkuskaImportu(const QString &fileName)
{
    const QString refused = QStringLiteral("Automat: Skuska importu sa nevykonala - ");
    if (const QString why = unreadable(fileName); !why.isEmpty()) {
        m_services.LogovanieSubor(refused + why);
        return std::nullopt;
    }
    const FeedbackRun running(m_feedback, FeedbackRun::GuardOnly);
    if (!running.entered()) {
        m_services.LogovanieSubor(refused + QStringLiteral("iny import prave prebieha."));
        return std::nullopt;
    }
    m_services.LogovanieSubor(QStringLiteral("Automat: Skuska importu (bez odoslania) zaciatok: ") +
                              fileName);
    const ImportReport report = SkuskaImportu(fileName);
    const QString file = QFileInfo(fileName).fileName();
    QString outcome;
    switch (report.exitCode()) {
    case 0:
        outcome = QStringLiteral("vsetko by sa objednalo");
        break;
    case 2:
        outcome = QStringLiteral("nie vsetko by sa objednalo, neobjednanych riadkov %1")
                      .arg(report.notOrderedLines());
        break;
    default:
        outcome = QStringLiteral("subor by sa neimportoval: ") + reasonCode(report.fileReason) +
                  QStringLiteral(" - ") + reasonText(report.fileReason);
        break;
    }
    m_services.LogovanieSubor(QStringLiteral("Automat: Skuska importu - subor %1: %2 (report %3).")
                                  .arg(file, outcome, m_lastReportPath));
    return report.exitCode();
}

int OrderImport::PocetRozpracovanychRiadkov()
{
    const SqlRows rows = m_services.db.query(
        importstatements::kPendingCount, {{QStringLiteral("partner"), numberBind(m_services.state.Partner)}});
    return rows.isEmpty() ? 0 : rows.value(0, QStringLiteral("pocet")).toInt();
}

void OrderImport::ImportObjednavky_ZmazaniePredchadzajucejObjednavky()
{
    m_services.db.exec(importstatements::kDeletePending,
                       {{QStringLiteral("partner"), numberBind(m_services.state.Partner)}});
}

void OrderImport::NacitajSubor(const QString &fileName)
{
    loadFile(fileName);
    m_services.state.ObjImportNazovSuboru = m_fileName;
}

void OrderImport::loadFile(const QString &fileName)
{
    CSVSubor.Grid = nullptr;
    CSVSubor.LoadFromFilename(fileName);
    m_fileName = QFileInfo(fileName).fileName();
}

OrderImport::FileCheck OrderImport::checkFile() const
{
    // Each line keeps its own fields, so a short first line cannot take the
    // shop identifiers of the lines after it.
    FileCheck checked;
    const int n = CSVSubor.Linescount();
    checked.lines.reserve(n);
    // Lines of the same goods for the same shop are summed by the processing:
    // the sum is held to the same rule here.
    QHash<QPair<QString, QString>, qint64> sums;
    for (int r = 0; r < n; ++r) {
        const QStringList fields = CSVSubor.Fields(r);
        ImportLine line;
        line.line = CSVSubor.SourceLineIndex(r) + 1;
        line.intKod = CSVSubor.GetValue(0, r);
        line.quantity = CSVSubor.GetValue(1, r);
        line.identifier = CSVSubor.GetValue(2, r);
        line.note = CSVSubor.GetValue(3, r);
        if (fields.join(QString()).contains(QChar(0)))
            checked.binary = true;
        if (line.intKod.isEmpty() && line.quantity.isEmpty() && line.identifier.isEmpty() &&
            line.note.isEmpty())
            continue; // a line of empty fields orders nothing
        bool fits = m_services.regional.toInt(line.quantity, &line.pocet) && isOrderQuantity(line.pocet);
        if (fits) {
            qint64 &sum = sums[{line.identifier, line.intKod}];
            sum += line.pocet;
            fits = isOrderQuantity(sum);
        }
        if (!fits) {
            checked.refused.append(line);
            continue;
        }
        if (line.note.size() > kMaxNoteLength) {
            checked.cutNotes.append({line.line, int(line.note.size())});
            line.note.truncate(kMaxNoteLength);
        }
        checked.lines.append(line);
    }
    return checked;
}

QString OrderImport::refusalMessage(const FileCheck &checked) const
{
    if (checked.binary)
        return QStringLiteral(
                   "Súbor %1 nie je textový súbor CSV s objednávkou. Nič z neho nebolo importované.")
            .arg(m_fileName);
    if (checked.refused.isEmpty())
        return {};
    QStringList wrong;
    for (int i = 0; i < std::min<qsizetype>(10, checked.refused.size()); ++i)
        wrong << QStringLiteral("riadok %1: \"%2\"")
                     .arg(checked.refused.at(i).line)
                     .arg(shortened(checked.refused.at(i).quantity));
    QString message = QStringLiteral("V súbore %1 nie je množstvo %2:\n").arg(m_fileName, kQuantityRule) +
                      wrong.join(u'\n');
    if (checked.refused.size() > wrong.size())
        message += QStringLiteral("\na ďalšie riadky: %1").arg(checked.refused.size() - wrong.size());
    message +=
        QStringLiteral("\nNič zo súboru nebolo importované. Opravte prosím súbor a importujte ho znova.");
    return message;
}

void OrderImport::ImportObjednavky_ImportPoloziekDoObjImportZCSVSuboru()
{
    struct Line {
        QString kod, identifikator, poznamka;
        qint64 pocet = 0;
    };

    // Every line is checked before any is stored: a file with a wrong line
    // is refused as a whole, so no part of it can be processed or sent.
    const FileCheck checked = checkFile();
    const QString refusal = refusalMessage(checked);
    if (!refusal.isEmpty()) {
        m_services.LogovanieSubor(refusal);
        if (m_report)
            m_report->refuseFile(checked.binary ? ImportReason::NotTextFile : ImportReason::QuantityRefused,
                                 QString(refusal).replace(u'\n', u' '), checked.refused);
        throw Error(refusal);
    }
    for (const auto &[lineNumber, length] : checked.cutNotes)
        m_services.LogovanieSubor(QStringLiteral("Poznamka v riadku %1 suboru %2 mala %3 znakov, bola "
                                                 "skratena na %4 znakov.")
                                      .arg(lineNumber)
                                      .arg(m_fileName)
                                      .arg(length)
                                      .arg(kMaxNoteLength));
    if (m_report)
        m_report->setLines(checked.lines);
    QList<Line> lines;
    lines.reserve(checked.lines.size());
    for (const ImportLine &line : checked.lines)
        lines.append({line.intKod, line.identifier, line.note, line.pocet});

    const ImportPhase progress(m_feedback);
    const QVariant partner = numberBind(m_services.state.Partner);
    const QString total = QString::number(lines.size());
    m_feedback.setStatus(0, QStringLiteral("Importujem údaje z CSV súboru..."));
    m_feedback.setStatus(1, QStringLiteral("Počet importovaných riadkov: ") + total);
    m_feedback.setRange(1, std::max(1, int(lines.size())));

    // All lines or none: an interrupted store leaves nothing half pending.
    // The lines go as arrays of a few hundred, each one round trip.
    CentralDb::Transaction transaction(m_services.db);
    QList<QVariantMap> batch;
    for (int r = 0; r < lines.size(); ++r) {
        const Line &line = lines.at(r);
        showItem(m_feedback, QStringLiteral("Importovaná položka: "), r + 1, int(lines.size()));
        batch.append({{QStringLiteral("int_kod"), line.kod},
                      {QStringLiteral("pocet"), line.pocet},
                      {QStringLiteral("zef_identifikator"), line.identifikator},
                      {QStringLiteral("partner"), partner},
                      {QStringLiteral("poznamka"), line.poznamka}});
        if (batch.size() >= kPendingLinesPerBatch || r + 1 == lines.size()) {
            m_services.db.execBatch(importstatements::kStorePendingLine, batch);
            batch.clear();
        }
    }
    transaction.commit();
}

void OrderImport::ImportJednejObjednavkyZTabulkyObjImport()
{
    RunState &state = m_services.state;
    CentralDb &db = m_services.db;
    const QVariant partner = numberBind(state.Partner);
    OrderEntry entry(m_services);

    // The working order is built and the pending lines removed as one unit,
    // so an interruption leaves the lines pending and the order as it was.
    CentralDb::Transaction transaction(db);
    if (state.ImportJednejObjednavkyZTabulkyObjImport_MazaniePoloziek)
        db.exec(orderstatements::kDeleteWorkingOrder, {{QStringLiteral("partner"), partner}});

    std::optional<ImportPhase> progress(std::in_place, m_feedback);
    m_feedback.setStatus(0, QStringLiteral("Vkladanie importovaných položiek do objednávky..."));
    m_feedback.setStatus(1, QString());
    m_feedback.setStatus(2, QString());

    const SqlRows items = db.query(importstatements::singleOrderItems(importCondition(m_services.state)),
                                   {{QStringLiteral("partner"), partner}});
    m_services.Logovanie(QStringLiteral("Import z tabulky ObjImport - start"));
    m_services.LogovanieSubor(QStringLiteral("Import z tabulky ObjImport - start"));

    const int n = items.count();
    m_feedback.setRange(1, std::max(1, n));
    for (int i = 0; i < n; ++i) {
        const QString kodId = items.text(i, 0);
        qint64 pocet = 0;
        if (!orderQuantity(items.value(i, 1), &pocet))
            throw Error(QStringLiteral("Množstvo tovaru %1 v importe nie je %2 (%3). Objednávka sa "
                                       "nezmenila; import zostal rozpracovaný.")
                            .arg(kodId, kQuantityRule, items.text(i, 1)));
        showItem(m_feedback, kOrderedItem, i + 1, n);
        m_services.LogovanieSubor(QStringLiteral("Import z tabulky ObjImport - polozka: ") + kodId +
                                  QStringLiteral(",pocet:") + QString::number(pocet));
        const OrderEntry::Plan done = entry.VlozTovarDoObj(kodId, QString::number(pocet));
        if (m_report)
            m_report->entered(QString(), kodId, done);
    }
    if (m_report)
        m_report->orderRead(QString(), workingOrderItems());
    m_services.Logovanie(QStringLiteral("Import z tabulky ObjImport - koniec"));
    m_services.LogovanieSubor(QStringLiteral("Import z tabulky ObjImport - koniec"));
    progress.reset(); // the window closes before the pending lines are removed

    db.exec(importstatements::kDeletePending, {{QStringLiteral("partner"), partner}});
    transaction.commit();
}

void OrderImport::ImportObjednavky_SpracovanieObjImportAGenerovanieObjednavok()
{
    RunState &state = m_services.state;
    const QString importingPartner = state.Partner;
    m_refusedIdentifiers.clear();
    const SqlRows identifiers = m_services.db.query(
        importstatements::kShopIdentifiers, {{QStringLiteral("partner"), numberBind(importingPartner)}});
    if (identifiers.isEmpty()) {
        ImportJednejObjednavkyZTabulkyObjImport();
        return;
    }

    // While a shop is processed the run acts as that shop; whatever ends the
    // run, the importing partner is restored, so no later action works for a shop.
    struct RestorePartner {
        RunState &state;
        QString partner = state.Partner, heslo = state.Heslo, identifikator = state.Identifikator,
                poznamka = state.PoznamkaKObj;
        ~RestorePartner()
        {
            state.Partner = partner;
            state.Heslo = heslo;
            state.Identifikator = identifikator;
            state.PoznamkaKObj = poznamka;
        }
    } restore{state};

    const int n = identifiers.count();
    {
        const ImportPhase progress(m_feedback);
        m_feedback.setStatus(0, QStringLiteral("Počet prevádzok na spracovanie: ") + QString::number(n));
        m_feedback.setStatus(1, QString());
        m_feedback.setStatus(2, QString());
        m_feedback.setRange(1, n);
        m_services.logBoth(QStringLiteral("Import CSV hromadny - start, pocet prevadzok:") +
                           QString::number(n));

        for (int i = 0; i < n; ++i) {
            const QString identifier = identifiers.text(i, 0);
            // A malformed identifier is refused before anything is written
            // for it; meanwhile the run acts as the importing partner.
            const bool wellFormed = RunState::isWellFormedIdentifier(identifier);
            if (wellFormed) {
                state.splitIdentifier(identifier);
            } else {
                state.Partner = restore.partner;
                state.Heslo = restore.heslo;
                state.Identifikator = restore.identifikator;
            }
            const QString text = QStringLiteral("Aktuálne spracuvávaný identifikátor: ") + identifier +
                                 QStringLiteral(" (") + QString::number(i + 1) + QStringLiteral(" / ") +
                                 QString::number(n) + u')';
            m_feedback.setStatus(1, text);
            m_services.logBoth(text);
            m_feedback.setRange(1, n);
            m_feedback.step(i + 1);

            const SqlRows login =
                wellFormed ? m_services.db.query(servicestatements::kPartnerByLogin,
                                                 {{QStringLiteral("id"), numberBind(state.Partner)},
                                                  {QStringLiteral("heslo"), state.Heslo}})
                           : SqlRows();
            const bool known = login.count() == 1;
            if (m_report)
                m_report->shopChecked(identifier, known, QString(), known ? login.text(0, 2) : QString());
            if (known) {
                processShop(identifier, importingPartner);
            } else {
                m_refusedIdentifiers << identifier;
                m_services.dialogs.inform(QStringLiteral("ZEF identifikátor ") + identifier +
                                          QStringLiteral(" je neplatný. Kontaktujte prosím support."));
            }
        }
    }
    state.Partner = restore.partner;
    state.Heslo = restore.heslo;
    state.Identifikator = restore.identifikator;
    m_services.logBoth(QStringLiteral("Import CSV hromadny - koniec"));
}

void OrderImport::processShop(const QString &identifier, const QString &importingPartner)
{
    RunState &state = m_services.state;
    CentralDb &db = m_services.db;
    const QVariant shopPartner = numberBind(state.Partner);

    // The shop's order and the removal of its lines are one unit: either the
    // order is sent and its lines are gone, or nothing of it is sent and its
    // lines stay pending, so a resume never sends a shop twice.
    const ShopLines lines = ShopLines::read(db, numberBind(importingPartner), identifier);
    CentralDb::Transaction transaction(db);
    db.exec(orderstatements::kDeleteWorkingOrder, {{QStringLiteral("partner"), shopPartner}});
    const SqlRows items = db.query(importstatements::shopOrderItems(importCondition(m_services.state)),
                                   {{QStringLiteral("partner"), numberBind(importingPartner)},
                                    {QStringLiteral("zef_identifikator"), identifier}});
    OrderEntry entry(m_services);
    // The shop's working order was just emptied: its items are worked out
    // here from one read of the goods and stored as one array.
    if (db.batching()) {
        QStringList kodIds;
        for (int j = 0; j < items.count(); ++j)
            kodIds << items.text(j, 0);
        entry.startEmptyOrder(kodIds);
    }
    const int m = items.count();
    m_feedback.setRange(1, std::max(1, m));
    QString poznamka;
    for (int j = 0; j < m; ++j) {
        const QString kodId = items.text(j, 0);
        qint64 pocet = 0;
        if (!orderQuantity(items.value(j, 1), &pocet))
            throw Error(QStringLiteral("Množstvo tovaru %1 pre ZEF identifikátor %2 nie je %3 (%4). "
                                       "Objednávka tejto prevádzky sa neodoslala; jej riadky zostali "
                                       "v rozpracovanom importe.")
                            .arg(kodId, identifier, kQuantityRule, items.text(j, 1)));
        showItem(m_feedback, kOrderedItem, j + 1, m);
        m_services.LogovanieSubor(QStringLiteral("Import CSV hromadne - vnutorny kod polozky: ") + kodId +
                                  QStringLiteral(",pocet:") + QString::number(pocet));
        const OrderEntry::Plan done = entry.VlozTovarDoObj(kodId, QString::number(pocet));
        if (m_report)
            m_report->entered(identifier, kodId, done);
        poznamka = items.text(j, 2);
    }
    entry.sendItems();
    state.PoznamkaKObj = poznamka;
    if (m_report)
        m_report->orderRead(identifier, workingOrderItems());

    // Nobody can answer the question below the wholesaler's minimum here:
    // the order is sent, and the local log says so.
    if (const OrderThresholds thresholds = OrderThresholds::read(m_services); thresholds.minimum) {
        const double value = workingOrderValue(m_services);
        if (thresholds.belowMinimum(value))
            m_services.LogovanieSubor(thresholds.belowMinimumLogLine(state.Partner, value));
    }

    m_services.logBoth(QStringLiteral("Import CSV hromadny - vlozenie OBJ do IS KELTO - start"));
    const int handedOver = OrderSending(m_services).recordAndHandOver();
    m_services.logBoth(QStringLiteral("Import CSV hromadny - vlozenie OBJ do IS KELTO - koniec"));
    const int orderNumber = state.NewCisloObj;

    db.exec(orderstatements::kDeleteWorkingOrder, {{QStringLiteral("partner"), shopPartner}});
    db.exec(importstatements::kDeleteShopLines, {{QStringLiteral("partner"), numberBind(importingPartner)},
                                                 {QStringLiteral("zef_identifikator"), identifier}});
    transaction.commit();
    // The wholesaler's routine may commit, so it runs after the unit; an
    // order it does not process is withdrawn and the lines come back.
    OrderSending(m_services).processHandedOver(handedOver, [&] { lines.restore(db); });
    if (m_report)
        m_report->sent(identifier, QString::number(orderNumber));
}

QList<QPair<QString, qint64>> OrderImport::workingOrderItems()
{
    const SqlRows rows =
        m_services.db.query(importstatements::kWorkingOrderItems,
                            {{QStringLiteral("partner"), numberBind(m_services.state.Partner)}});
    QList<QPair<QString, qint64>> items;
    for (int r = 0; r < rows.count(); ++r)
        items.append({rows.text(r, 0), qint64(std::llround(rows.value(r, 1).toDouble()))});
    return items;
}

void OrderImport::ImportObjednavky_UkoncenieSpracovaniaObjednavok()
{
    Dialogs &dialogs = m_services.dialogs;
    dialogs.inform(QStringLiteral("Import objednávky(objednávok) z externého CSV súboru bol ukončený."));
    if (m_services.GetINI(QStringLiteral("StatistikyImportu")) == QLatin1String("1")) {
        m_services.Logovanie(
            QStringLiteral("Po importe sa idu vykonat statistiky importu a ulozit do suboru"));
        dialogs.inform(
            QStringLiteral("Po stlačení OK sa vygenerujú štatistiky neobjednaných tovarov a sumárna "
                           "štatistika spracovaných objednávok. Ak budú nejaké informácie na "
                           "zobrazenie, príslušné súbory sa následne otvoria v aplikácii MS Excel."));
        m_statistics.VykonajStatistikyImportuHromadne();
    }
    if (m_services.GetINI(QStringLiteral("StatistikyImportu")) == QLatin1String("2")) {
        m_services.Logovanie(
            QStringLiteral("Po importe sa idu vykonat statistiky importu a ulozit do suboru"));
        dialogs.inform(
            QStringLiteral("Po stlačení OK sa vygeneruje štatistika neobjednaných tovarov. Súbor sa "
                           "následne otvorí v aplikácii MS Excel a zostane uložený v adresári "
                           "aplikácie v súbore \"") +
            ImportStatistics::neobjednaneFileName() + QStringLiteral("\" do vykonania ďalšieho importu."));
        m_statistics.VykonajStatistikyImportuJednotlivo();
    }
    m_statistics.clearCapture();
}

} // namespace zef
