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
// that rule, logs its name, warns (with the job's message) when the folder
// is missing, deletes an old report and starts the new one, which takes the
// target's name only when kept: a run that fails leaves no half report
// unless the job keeps it on purpose. Failures throw FileError.
class ChangeReport {
public:
    struct Texts {
        QString missingFolder;  // followed by the target path
        bool afterDeleteToBoth; // "After delete:" to the central log as well
    };
    ChangeReport(Services &services, const PriceJobInput &input, Texts texts);

    const QString &target() const { return m_target; }
    // Throws FileError when the target breaks the rule; a job calls it
    // before its first change.
    void check() const;
    void open();
    void line(const QString &text);
    // Puts what is written so far on the disk, so a full disk is known
    // before the change it describes is made lasting.
    void writeNow();
    bool isEmpty() const { return m_lines == 0; }
    qint64 lines() const { return m_lines; }
    // Keeps a report with lines and throws an empty one away; true when kept.
    bool keep();
    // Throws the report away (the run was undone).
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

// A price job stopped: logs it and shows the driver's or file's text.
void reportPriceJobFailure(Services &services, ExportOutcome &outcome, const QString &overviewId,
                           const Error &error);

// ExternalDB_Sklad, checked before anything runs: only digits may follow a
// table name. Empty result (and a message shown) when it is not such a number.
QString checkedSklad(Services &services, ExportOutcome &outcome, const QString &overviewId);

} // namespace zef::exports
