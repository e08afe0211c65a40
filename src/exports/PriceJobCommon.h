#pragma once

#include "exports/ExportEngine.h"
#include "exports/ExportFile.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

namespace zef {
class Error;
class Feedback;
struct Services;
} // namespace zef

namespace zef::exports {

// What the engine hands a price job (types "4", "7", "8"): the overview, its
// report folder and the name its file-name query gave.
struct PriceJobInput {
    QString overviewId;
    QString CESTA;
    QString fileName;
    qint64 capacity = -1; // see ExportFile::setCapacity
};

// A shop price as the jobs compare and write it: the server's exact decimal
// text with "," turned into "."; NULL is the empty text (QMYSQL would read a
// NULL DECIMAL as "0").
QString priceText(const QVariant &value);

// True for "0", "0.00", "-0.0" and the like.
bool isZeroPrice(const QString &price);

// The statement as the log shows it: every bound value in apostrophes in
// place of its name (an apostrophe inside doubled), so the log still reads
// as the statement that ran.
QString statementWithValues(const QString &sql, const QVariantMap &binds);

// The progress display of the price jobs: title, card count, "Prosím
// počkajte..." and, per card, its position and name. Shown while the object
// lives, also when the job ends by an error.
class PriceJobProgress {
public:
    PriceJobProgress(Feedback &feedback, const QString &title, int count);
    ~PriceJobProgress();
    PriceJobProgress(const PriceJobProgress &) = delete;
    PriceJobProgress &operator=(const PriceJobProgress &) = delete;

    // Before the card's work: "Spracovávaná položka: n / N", "Karta: name".
    void card(int position, const QString &nazov);
    // The third line (the change count of the cloud price update).
    void note(const QString &text);

private:
    Feedback &m_feedback;
    int m_count;
};

// The change report of a price job: CESTA followed by the file name, under
// the export engine's rule for target files (a plain file name, no ".."
// step, a relative folder inside the program's folder). Opening it checks
// that rule, warns (with the job's message) when the folder is missing and
// starts the new report in a temporary file beside the target; the old
// report stays as it was until keep() puts the new one in its place, so a
// run that fails or changes nothing it reports leaves the old one whole
// (unless the job keeps a half report on purpose). Failures throw FileError.
class ChangeReport {
public:
    struct Texts {
        QString missingFolder;  // followed by the target path; empty: not shown
        bool afterDeleteToBoth; // "After delete:" to the central log as well
    };
    // suffix goes before the file name's extension: a second file of the
    // same run beside the report.
    ChangeReport(Services &services, const PriceJobInput &input, Texts texts, const QString &suffix = {});

    const QString &target() const { return m_target; }
    // Throws FileError when the target cannot take the report; a job calls
    // it before its first change.
    void open();
    // The report's name to the logs, where the job announces its report.
    void announce();
    void line(const QString &text);
    // Puts what is written so far on the disk, so a full disk is known
    // before the change it describes is made lasting.
    void writeNow();
    bool isEmpty() const { return m_lines == 0; }
    qint64 lines() const { return m_lines; }
    // Puts a report with lines in place of the old one; a run that reported
    // nothing leaves no report (the old one is removed). True when kept.
    bool keep();
    // Throws the new report away; the old one stays (the run was undone).
    void discard();

private:
    [[noreturn]] void failed(const QString &what);

    Services &m_services;
    QString m_target;
    QString m_problem;
    Texts m_texts;
    qint64 m_capacity;
    std::unique_ptr<ExportFile> m_file;
    qint64 m_lines = 0;
};

// The file name with suffix before its extension ("zmeny.txt" ->
// "zmeny-audit.txt").
QString fileNameWithSuffix(const QString &fileName, const QString &suffix);

// A price job stopped: logs it and shows the driver's or file's text.
void reportPriceJobFailure(Services &services, ExportOutcome &outcome, const QString &overviewId,
                           const Error &error);

// ExternalDB_Sklad, checked before anything runs: only digits may follow a
// table name. Empty result (and a message shown) when it is not such a number.
QString checkedSklad(Services &services, ExportOutcome &outcome, const QString &overviewId);

} // namespace zef::exports
