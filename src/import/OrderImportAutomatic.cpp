#include "import/OrderImport.h"

#include "import/ImportCommon.h"
#include "import/ImportStatements.h"
#include "import/NightRecord.h"
#include "import/ParkedLines.h"
#include "platform/sql/NumberBind.h"
#include "services/LocalLog.h"
#include "services/Services.h"

#include <QFileInfo>

// The unattended job "import" FILE, night after night. Each night imports
// its own file, whatever an earlier night left:
// - what the job stores is described first in a record on this workstation
//   (file, size, SHA-256, its lines per shop); pending lines that match the
//   record are the job's own leftovers (a night a failure stopped), and the
//   job finishes them first, under the name of the file they came from;
// - lines no shop can get (no identifier in a file of shops, an identifier
//   the central database refuses) are parked in an order file beside the
//   import reports, which a person can import by hand as it is, and removed
//   from the pending import; the working order a person may be building is
//   never touched by a resume;
// - a file with the same content as the one recorded is a re-run: nothing
//   is ordered twice;
// - pending lines the record does not know (left by the window, a takeover
//   or another workstation) are not the job's to touch: the file is then
//   not imported, and the local log says why.

namespace zef {

using namespace importcommon;

struct OrderImport::NightRun {
    QString folder; // of the reports, the record and the parked files
    QString partner;
    int parkedLines = 0;
    QStringList parkedFiles;
    bool notAllOrdered = false;
};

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
    m_sentShops.clear();
    m_services.logBoth(QStringLiteral("Automat: Import objednavky zaciatok"));
    try {
        return automaticRun(fileName);
    } catch (const std::exception &e) {
        const QString reason = dynamic_cast<const Error *>(&e) ? static_cast<const Error &>(e).message()
                                                               : QString::fromLocal8Bit(e.what());
        // A person at the screen sees it as any other error.
        if (m_services.dialogs.attended())
            m_services.dialogs.error(reason);
        // One line: why it stopped, and what of the run lasted all the same.
        if (m_sentShops.isEmpty()) {
            m_services.localLog.logJobStopped(
                QStringLiteral("import"),
                reason +
                    QStringLiteral(" - ziadna objednavka sa neodoslala; ulozene riadky dokonci dalsi beh."));
            return AutomatResult::Stopped;
        }
        m_services.localLog.logJobStopped(QStringLiteral("import"),
                                          reason + QStringLiteral(" - uz odoslane prevadzky: ") +
                                              m_sentShops.join(QStringLiteral(", ")) +
                                              QStringLiteral("; zvysne riadky dokonci dalsi beh."));
        return AutomatResult::StoppedPartly;
    }
}

OrderImport::AutomatResult OrderImport::automaticRun(const QString &fileName)
{
    NightRun night;
    night.folder = m_statistics.folder();
    night.partner = m_services.state.Partner;

    NightRecord file = NightRecord::ofFile(fileName);
    const std::optional<NightRecord> record = NightRecord::load(night.folder);
    const QList<ImportLine> pending = pendingLines();
    if (!pending.isEmpty()) {
        if (!record || !record->covers(night.partner, NightRecord::groupsOf(pending))) {
            const SqlRows byIdentifier =
                m_services.db.query(importstatements::kPendingByIdentifier,
                                    {{QStringLiteral("partner"), numberBind(night.partner)}});
            withReport(ImportReport::Mode::Automatic, file.file, [&] {
                m_report->stop(
                    ImportReason::ImportPending,
                    QStringLiteral("%1; rozpracované: %2").arg(file.file, pendingDescription(byIdentifier)));
            });
            m_services.LogovanieSubor(
                QStringLiteral(
                    "Automat: Import objednavky - subor %1 sa neimportoval: v systeme je rozpracovany "
                    "import (%2), ktory nezapisala tato uloha (okno programu, prevzatie z Oberonu "
                    "alebo iny pocitac). Dokoncite ho alebo zruste v programe a subor importujte "
                    "znova.")
                    .arg(file.file, pendingDescription(byIdentifier)));
            return AutomatResult::FileNotImported;
        }
        try {
            resumeNight(night, *record);
        } catch (const Error &e) {
            // An earlier night that fails again must not hold tonight's file:
            // what it left is parked for a person (when even that fails, the
            // run stops here and the next one tries again).
            m_services.LogovanieSubor(
                QStringLiteral("Automat: Import objednavky - dokoncenie importu suboru %1 sa zastavilo (%2); "
                               "jeho zvysne riadky sa odkladaju.")
                    .arg(record->file, QString(e.message()).replace(u'\n', u' ')));
            withReport(ImportReport::Mode::AutomaticResume, record->file,
                       [&] { parkPending(night, record->file); });
            NightRecord closed = *record;
            closed.stage = NightRecord::Stage::Done;
            closed.save(night.folder);
            night.notAllOrdered = true;
        }
    }

    // The same content as the file recorded: a scheduler's re-run, whose
    // shops were ordered already.
    if (record && record->partner == night.partner && record->stage != NightRecord::Stage::Storing &&
        record->sameContent(file)) {
        m_services.LogovanieSubor(
            QStringLiteral(
                "Automat: Import objednavky - subor %1 ma rovnaky obsah ako subor %2 importovany %3: "
                "opakovany beh, nic sa neobjednalo znova.")
                .arg(file.file, record->file, record->started.toString(QStringLiteral("dd.MM.yyyy HH:mm"))));
        return night.notAllOrdered ? AutomatResult::NotAllOrdered : AutomatResult::Done;
    }

    importNight(night, fileName, file);
    if (night.notAllOrdered) {
        m_services.LogovanieSubor(
            QStringLiteral("Automat: Import objednavky - subor %1: nie vsetko sa objednalo; neobjednanych "
                           "riadkov %2, odlozenych riadkov %3 (%4), su vymenovane vyssie a v reporte %5.")
                .arg(file.file, QString::number(m_lastReport ? m_lastReport->notOrderedLines() : 0),
                     QString::number(night.parkedLines),
                     night.parkedFiles.isEmpty() ? QStringLiteral("ziadny subor")
                                                 : night.parkedFiles.join(QStringLiteral(", ")),
                     m_lastReportPath));
        return AutomatResult::NotAllOrdered;
    }
    m_services.LogovanieSubor(
        QStringLiteral("Automat: Import objednavky - subor %1 sa importoval, vsetko sa objednalo (odoslane "
                       "objednavky: %2).")
            .arg(file.file, m_sentShops.isEmpty() ? QStringLiteral("ziadne, pracovna objednavka")
                                                  : m_sentShops.join(QStringLiteral(", "))));
    return AutomatResult::Done;
}

void OrderImport::resumeNight(NightRun &night, NightRecord record)
{
    // The earlier night's shops go out under the name of the file they came
    // from, and its lines without a shop are parked: the working order is
    // not the job's to replace.
    RunState &state = m_services.state;
    state.ObjImportNazovSuboru = record.file;
    m_services.LogovanieSubor(
        QStringLiteral("Automat: Import objednavky - dokoncuje sa import suboru %1 z %2 (RESUME).")
            .arg(record.file, record.started.toString(QStringLiteral("dd.MM.yyyy HH:mm"))));
    withReport(ImportReport::Mode::AutomaticResume, record.file, [&] {
        m_report->setLines(pendingLines());
        const SqlRows identifiers = m_services.db.query(
            importstatements::kShopIdentifiers, {{QStringLiteral("partner"), numberBind(night.partner)}});
        if (!identifiers.isEmpty())
            processShops(identifiers);
        parkPending(night, record.file);
    });
    if (m_lastReport && m_lastReport->exitCode() != 0)
        night.notAllOrdered = true;
    record.stage = NightRecord::Stage::Done;
    record.save(night.folder);
}

void OrderImport::importNight(NightRun &night, const QString &fileName, NightRecord record)
{
    RunState &state = m_services.state;
    record.partner = night.partner;
    record.started = m_services.clock.now();
    record.stage = NightRecord::Stage::Storing;
    withReport(ImportReport::Mode::Automatic, record.file, [&] {
        NacitajSubor(fileName);
        m_services.logBoth(QStringLiteral("Automat: Import objednavky - import poloziek zo suboru"));
        // The record is written inside the unit that stores the lines, before
        // it commits: stored lines always have their record.
        m_beforeStoreCommit = [&](const QList<ImportLine> &lines) {
            record.lines = NightRecord::groupsOf(lines);
            record.save(night.folder);
        };
        struct Reset {
            std::function<void(const QList<ImportLine> &)> &hook;
            ~Reset() { hook = nullptr; }
        } reset{m_beforeStoreCommit};
        ImportObjednavky_ImportPoloziekDoObjImportZCSVSuboru();
        record.stage = NightRecord::Stage::Stored;
        record.save(night.folder);

        m_services.logBoth(QStringLiteral(
            "Automat: Import objednavky - spracovanie poloziek zo suboru (ak pred tymto riadkom "
            "nie je IMPORT poloziek, ide o RESUME)"));
        ImportObjednavky_SpracovanieObjImportAGenerovanieObjednavok();
        m_services.logBoth(QStringLiteral("Automat: Import objednavky koniec"));
        parkPending(night, record.file);
    });
    state.ObjImportNazovSuboru.clear();
    if (m_lastReport && m_lastReport->exitCode() != 0)
        night.notAllOrdered = true;
    record.stage = NightRecord::Stage::Done;
    record.save(night.folder);
}

void OrderImport::parkPending(NightRun &night, const QString &sourceFile)
{
    CentralDb &db = m_services.db;
    const QVariant partner = numberBind(night.partner);
    // Read, written to the file and removed as one unit: a crash before the
    // commit leaves the lines pending and the same file written again later.
    CentralDb::Transaction transaction(db);
    const QList<ImportLine> lines = pendingLines();
    if (lines.isEmpty())
        return;
    const QString path = ParkedLines::write(night.folder, sourceFile, lines);
    db.exec(importstatements::kDeletePending, {{QStringLiteral("partner"), partner}});
    transaction.commit();
    QStringList shops;
    for (const ImportLine &line : lines) {
        const QString shop =
            line.identifier.isEmpty() ? QStringLiteral("bez identifikatora") : line.identifier;
        if (!shops.contains(shop))
            shops << shop;
    }
    night.parkedLines += int(lines.size());
    night.parkedFiles << path;
    night.notAllOrdered = true;
    if (m_report)
        m_report->parked(path, int(lines.size()));
    m_services.LogovanieSubor(
        QStringLiteral(
            "Automat: Import objednavky - %1 riadkov zo suboru %2, ktore nedostala ziadna prevadzka "
            "(%3), je odlozenych v subore %4; mozete ho importovat v programe.")
            .arg(QString::number(lines.size()), sourceFile, shops.join(QStringLiteral(", ")), path));
}

} // namespace zef
