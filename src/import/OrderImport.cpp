/*
 * Reads a semicolon-separated CSV order file (internal code, quantity, shop identifier, note),
 * checks every line, stores the lines as the partner's pending import in one transaction and then
 * has them processed into orders. BT_IMG_ImportClick is the entry point: it resumes or deletes a
 * pending import, imports a file, or runs a dry run that checks the file and plans the entries
 * without storing anything. Each run is wrapped by withReport, which keeps an ImportReportBuilder
 * in m_report only while the run lasts; finishReport turns it into m_lastReport and writes it to
 * the statistics folder. loadFile sets m_fileName, which checkFile's callers and refusalMessage
 * use, so a file must be loaded before it is checked.
 */
#include "import/OrderImport.h"

#include "import/ImportCommon.h"
#include "import/ImportStatements.h"
#include "order/OrderEntry.h"
#include "platform/sql/NumberBind.h"
#include "services/ServiceStatements.h"
#include "services/Services.h"

#include <QFileInfo>
#include <QHash>
#include <QPair>

#include <cmath>
#include <optional>

namespace zef {

using namespace importcommon;

namespace {

// Asked only when the partner already has pending lines: Yes continues processing them, No deletes
// them.
const QString kResumeQuestion =
    QStringLiteral("V systéme máte rozpracovaný import objednávky/objednávok - v predchádzajúcom spracovaní "
                   "importovaného súboru došlo k nejakej chybe, alebo ste spracovanie prerušili.") +
    QStringLiteral("\n\r\n\r") +
    QStringLiteral("Po stlačení tlačítka -Áno/Yes- bude proces spracovania objednávok pokračovať ďalej tam, "
                   "kde došlo k prerušeniu. Ak stlačíte tlačítko -Nie/No-, predchádzajúce spracovanie "
                   "objednávok zo súboru sa zruší.") +
    QStringLiteral("\n\r\n\r") + QStringLiteral("Prajete si pokračovať v spracovaní objednávok ?");

// Shows at most this much of a wrong value, which may be binary garbage.
QString shortened(const QString &text)
{
    // Control characters below 0x20 become '?', so a NUL or a line break from a binary file cannot
    // break the message; "ab\ncd" shows as "ab?cd", and a 25-character value shows its first 20
    // characters followed by "...".
    QString shown = text.left(20);
    for (QChar &c : shown)
        if (c.unicode() < 0x20)
            c = u'?';
    return text.size() > 20 ? shown + QStringLiteral("...") : shown;
}

// Pending lines stored per round trip: the progress still moves on a long file.
constexpr int kPendingLinesPerBatch = 500;
// The middle of the three buttons, so choosing it makes dialogs.choose return 1.
const QString kDryRunChoice = QStringLiteral("Skúška bez odoslania");

// As long as the note dialog lets a note be; the wholesaler's column would
// refuse or cut a longer one anyway.
constexpr int kMaxNoteLength = 250;

} // namespace

OrderImport::OrderImport(Services &services, Feedback &feedback)
    : m_services(services), m_feedback(feedback), m_statistics(services)
{
    // The parser reads fields quoted with " and separated by ;, trims blanks and adds no numbering
    // column, so GetValue(0..3) are the file's own four fields.
    CSVSubor.QuoteDelimiter = u'"';
    CSVSubor.CommaSeparator = u';';
    CSVSubor.TrimBlanks = true;
    CSVSubor.AddNumbersColumn = false;
}

OrderImport::~OrderImport() = default;

// Returns the INI condition only when isGoodsCondition accepts it; otherwise it throws an Error
// that quotes the condition.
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
    // When the guard is not entered, another run holds it and the press does nothing.
    if (!running.entered())
        return;
    Dialogs &dialogs = m_services.dialogs;
    RunState &state = m_services.state;
    m_services.Logovanie(QStringLiteral("Stlacenie tlacitka Import objednavky"));
    m_statistics.clearCapture();

    // With pending lines the file is never asked for: the person either resumes or deletes them,
    // the page is refreshed, and the method returns.
    if (PocetRozpracovanychRiadkov() > 0) {
        if (dialogs.confirm(kResumeQuestion)) {
            withReport(ImportReport::Mode::Resume, QString(), [&] {
                // No file is read on resume, so the report's lines are the pending lines as
                // stored.
                m_report->setLines(pendingLines());
                m_statistics.captureNotOrdered();
                ImportObjednavky_SpracovanieObjImportAGenerovanieObjednavok();
            });
            // Runs only when withReport returned normally; an error thrown by the work goes past
            // it to the caller.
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
    // Only "Áno" (0) and the dry run (1) go on; "Nie" or any other result ends here.
    if (choice != 0 && choice != 1)
        return;

    const QString fileName = dialogs.openFileName(QStringLiteral("Import objednávky z CSV súboru"),
                                                  QStringLiteral("CSV Súbor|*.csv"));
    if (fileName.isEmpty()) {
        dialogs.inform(QStringLiteral("Výber súboru pre import bol prerušený."));
    } else if (choice == 1) {
        // The dry run stores and sends nothing, so its report is shown without the closing step
        // and the statistics.
        const ImportReport report = SkuskaImportu(fileName);
        if (showReport)
            showReport(report);
    } else {
        // The file is read before the old pending lines are deleted and the new ones stored; the
        // store step refuses a bad file by throwing, so processing never runs on a refused file.
        withReport(ImportReport::Mode::Manual, QFileInfo(fileName).fileName(), [&] {
            NacitajSubor(fileName);
            state.ImportJednejObjednavkyZTabulkyObjImport_MazaniePoloziek = true;
            ImportObjednavky_ZmazaniePredchadzajucejObjednavky();
            ImportObjednavky_ImportPoloziekDoObjImportZCSVSuboru();
            // The not-ordered capture is taken after the store and before processing, as on
            // resume.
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

// Builds a fresh report for the run; on an Error or std::exception it records Stopped with the
// message (line breaks turned into spaces) only when no file reason was set yet, so a
// QuantityRefused set by refuseFile is kept; then it finishes the report and rethrows.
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
    // m_report is reset here, so code that checks m_report sees none outside a withReport run.
    m_lastReport = m_report->finish();
    m_report.reset();
    // Cleared first, so when the write fails the path stays empty and no "Report importu" line is
    // logged.
    m_lastReportPath.clear();
    // The report is what the run tells afterwards; a report that cannot be
    // written must not hide what the run did, and the log still says it.
    try {
        // An Error while writing goes to the log file only, and the run's result still stands.
        m_lastReportPath = m_lastReport->write(m_statistics.folder());
    } catch (const Error &e) {
        try {
            m_services.LogovanieSubor(e.message());
        } catch (const std::exception &) {
        }
    }
    // Failures of logging are swallowed so that an error of the run itself, rethrown by
    // withReport, reaches its caller.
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
        // The stored quantity is rounded to the nearest whole number: 4.6 becomes 5 and 2.5
        // becomes 3.
        line.pocet = qint64(std::llround(rows.value(r, 1).toDouble()));
        line.identifier = rows.text(r, 2);
        line.note = rows.text(r, 3);
        lines.append(line);
    }
    return lines;
}

ImportReport OrderImport::SkuskaImportu(const QString &fileName)
{
    withReport(ImportReport::Mode::DryRun, QFileInfo(fileName).fileName(), [&] {
        // The automatic job would leave the file when an import it did not
        // store itself is pending: the dry run says so, and still checks the file.
        const SqlRows pending =
            m_services.db.query(importstatements::kPendingByIdentifier,
                                {{QStringLiteral("partner"), numberBind(m_services.state.Partner)}});
        // Its own leftovers (as its record on this workstation has them) it
        // finishes first and then imports the file; lines left by anyone else
        // keep the file out.
        if (!pending.isEmpty()) {
            const std::optional<NightRecord> record = NightRecord::load(m_statistics.folder());
            // Pending lines block the file unless this workstation's night record exists and
            // covers the partner and the groups of those lines; the report is stopped, yet the
            // file is still loaded and checked below.
            if (!record || !record->covers(m_services.state.Partner, NightRecord::groupsOf(pendingLines())))
                m_report->stop(ImportReason::ImportPending,
                               QStringLiteral("%1; rozpracované: %2")
                                   .arg(QFileInfo(fileName).fileName(), pendingDescription(pending)));
        }
        loadFile(fileName);
        const FileCheck checked = checkFile();
        const QString refusal = refusalMessage(checked);
        if (!refusal.isEmpty()) {
            // A NUL in the file gives NotTextFile; any other refusal gives QuantityRefused,
            // together with the refused lines.
            m_report->refuseFile(checked.binary ? ImportReason::NotTextFile : ImportReason::QuantityRefused,
                                 QString(refusal).replace(u'\n', u' '), checked.refused);
        } else {
            m_report->setLines(checked.lines);
            dryRunShops(checked.lines);
        }
    });
    return *m_lastReport;
}

// Plans the order entries of each shop named in the checked lines, as the real processing would,
// without storing them.
void OrderImport::dryRunShops(const QList<ImportLine> &lines)
{
    RunState &state = m_services.state;
    QStringList identifiers;
    // Distinct non-empty identifiers, in the order in which they first appear in the file.
    for (const ImportLine &line : lines)
        if (!line.identifier.isEmpty() && !identifiers.contains(line.identifier))
            identifiers << line.identifier;
    // A file that names no shop orders for the importing partner itself, under the empty
    // identifier.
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
        // A malformed identifier is reported as an unknown shop and is not looked up.
        if (!wellFormed) {
            m_report->shopChecked(identifier, false, QString(), QString());
            continue;
        }
        state.splitIdentifier(identifier);
        // The login query uses the Partner and Heslo that splitIdentifier left in state; only
        // exactly one matching row counts as a known shop, and its third column goes to the
        // report.
        const SqlRows login = m_services.db.query(
            servicestatements::kPartnerByLogin,
            {{QStringLiteral("id"), numberBind(state.Partner)}, {QStringLiteral("heslo"), state.Heslo}});
        const bool known = login.count() == 1;
        m_report->shopChecked(identifier, known, QString(), known ? login.text(0, 2) : QString());
        if (!known)
            continue;
        // A new entry for each shop, so the values it reads once per run belong to the shop that
        // is acting now.
        OrderEntry entry(m_services, OrderEntry::Reads::OncePerRun);
        for (const auto &[kodId, pocet] : m_report->orderableCards(identifier))
            m_report->entered(identifier, kodId, entry.plan(kodId, QString::number(pocet)));
        m_report->orderFromEntries(identifier);
    }
}

// Returns nothing, after logging why, when the file cannot be read or another run holds the guard;
// otherwise it returns the report's exit code: 0 when everything would be ordered, 2 when some
// lines would not be, anything else when the file would not be imported.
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
    // No row gives 0, so the button then goes the file route.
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
    // Besides loading, records the file name in the run state for the processing.
    m_services.state.ObjImportNazovSuboru = m_fileName;
}

void OrderImport::loadFile(const QString &fileName)
{
    CSVSubor.Grid = nullptr;
    CSVSubor.LoadFromFilename(fileName);
    // Only the bare name is kept; every message and report names the file by it.
    m_fileName = QFileInfo(fileName).fileName();
}

// Splits the loaded file into accepted lines, refused lines and cut notes, and sets binary when
// any field holds a NUL; it stores nothing.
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
        // A 1-based line of the source file, so the first line is "riadok 1" in messages even when
        // empty lines are skipped.
        line.line = CSVSubor.SourceLineIndex(r) + 1;
        line.intKod = CSVSubor.GetValue(0, r);
        line.quantity = CSVSubor.GetValue(1, r);
        // A shop is named by the field's first 10 characters (partner and
        // password interleaved): a blank before ";note" or more text after
        // them is no other shop.
        line.identifier = CSVSubor.GetValue(2, r).left(10).trimmed();
        line.note = CSVSubor.GetValue(3, r);
        // A NUL marks the whole file as binary, but the line is still examined, so the refused
        // lines are collected as well.
        if (fields.join(QString()).contains(QChar(0)))
            checked.binary = true;
        if (line.intKod.isEmpty() && line.quantity.isEmpty() && line.identifier.isEmpty() &&
            line.note.isEmpty())
            continue; // a line of empty fields orders nothing
        // The quantity must parse under the regional settings and meet isOrderQuantity, and then
        // the running sum for the same shop and internal code must also meet it; two lines of 5
        // for one code and shop give a sum of 10, which is checked too.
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
        // A note longer than 250 characters is cut to 250, and its line and original length are
        // kept so that the store step can log them.
        if (line.note.size() > kMaxNoteLength) {
            checked.cutNotes.append({line.line, int(line.note.size())});
            line.note.truncate(kMaxNoteLength);
        }
        checked.lines.append(line);
    }
    return checked;
}

// Returns an empty text when the file may be imported; otherwise the text shown, logged and put
// into the report.
QString OrderImport::refusalMessage(const FileCheck &checked) const
{
    // A binary file is refused whole, before any quantity is listed.
    if (checked.binary)
        return QStringLiteral(
                   "Súbor %1 nie je textový súbor CSV s objednávkou. Nič z neho nebolo importované.")
            .arg(m_fileName);
    if (checked.refused.isEmpty())
        return {};
    QStringList wrong;
    // Lists at most 10 refused lines; with 13 refused lines the message lists 10 and ends with "a
    // ďalšie riadky: 3".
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
        // refuseFile has already set the file reason, so withReport keeps it instead of recording
        // Stopped.
        throw Error(refusal);
    }
    for (const auto &[lineNumber, length] : checked.cutNotes)
        m_services.LogovanieSubor(QStringLiteral("Poznamka v riadku %1 suboru %2 mala %3 znakov, bola "
                                                 "skratena na %4 znakov.")
                                      .arg(lineNumber)
                                      .arg(m_fileName)
                                      .arg(length)
                                      .arg(kMaxNoteLength));
    // The report exists only inside withReport; when this runs without one, nothing is reported.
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
    // The range is at least 1, so an empty list still gives a valid progress range.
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
        // Flushes at 500 lines or at the last line: 1200 lines go as 500, 500 and 200; with no
        // lines nothing is executed.
        if (batch.size() >= kPendingLinesPerBatch || r + 1 == lines.size()) {
            m_services.db.execBatch(importstatements::kStorePendingLine, batch);
            batch.clear();
        }
    }
    // The hook runs inside the transaction, before commit, with the checked lines.
    if (m_beforeStoreCommit)
        m_beforeStoreCommit(checked.lines);
    transaction.commit();
}

// Always tells that the import ended; StatistikyImportu "1" runs the bulk statistics, "2" the
// single one, and any other value runs none; the capture is cleared in every case.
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
