/*
 * Shared helpers of the price jobs: shop prices turned into text that can be compared, a copy of a
 * bound statement fit for the log, a progress display tied to an object's lifetime, and the change
 * report. ChangeReport checks its target when built but only records a problem, which open()
 * throws. line() and writeNow() write and throw on failure, and keep() or discard() ends the
 * report, so a job calls open() before its first change and one of those two at the end. Failures
 * reach the user through reportPriceJobFailure, which marks the outcome failed and logs one line;
 * checkedSklad uses it when the warehouse number is not digits.
 */
#include "exports/PriceJobCommon.h"

#include "exports/ExportTarget.h"

#include "platform/Error.h"
#include "platform/Feedback.h"
#include "services/AppSettings.h"
#include "services/Services.h"
#include "shopdb/OberonTables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace zef::exports {

QString priceText(const QVariant &value)
{
    if (value.isNull())
        return {};
    // Only the decimal comma changes, so "12,50" becomes "12.50" and the digits stay as the server
    // sent them.
    return value.toString().replace(u',', u'.');
}

bool isZeroPrice(const QString &price)
{
    if (price.isEmpty())
        return false;
    // Needs at least one '0' and nothing but '0', '.', '-' and '+': "-0.0" is true, "." is false
    // for lack of a digit, and "0.01" stops at '1'.
    bool digits = false;
    for (const QChar c : price) {
        if (c == u'0')
            digits = true;
        else if (c != u'.' && c != u'-' && c != u'+')
            return false;
    }
    return digits;
}

QString statementWithValues(const QString &sql, const QVariantMap &binds)
{
    // Longest names first, so :p1v is not read as :p1 followed by "v".
    QStringList names = binds.keys();
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
    QString shown = sql;
    for (const QString &name : names) {
        const QVariant value = binds.value(name);
        // NULL goes unquoted, and "O'B" becomes 'O''B'.
        const QString text = value.isNull()
                                 ? QStringLiteral("NULL")
                                 : u'\'' + value.toString().replace(u'\'', QStringLiteral("''")) + u'\'';
        // A name given without its colon gets one. The lookahead stops a name from matching the
        // start of a longer one, so with p1 "1.5" and p1v "1.8", "a=:p1,b=:p1v" becomes
        // "a='1.5',b='1.8'".
        const QString key = name.startsWith(u':') ? name : u':' + name;
        shown.replace(
            QRegularExpression(QRegularExpression::escape(key) + QStringLiteral("(?![A-Za-z0-9_])")), text);
    }
    return shown;
}

PriceJobProgress::PriceJobProgress(Feedback &feedback, const QString &title, int count)
    : m_feedback(feedback), m_count(count)
{
    m_feedback.begin();
    m_feedback.setTitle(title, QStringLiteral("Počet sklad. kariet: ") + QString::number(count));
    m_feedback.setStatus(2, QStringLiteral("Prosím počkajte..."));
    // With no cards the range is 1 to 1, never an empty one.
    m_feedback.setRange(1, std::max(1, count));
}

PriceJobProgress::~PriceJobProgress()
{
    // Ending in the destructor closes the display on every exit, a thrown error included.
    m_feedback.end();
}

void PriceJobProgress::card(int position, const QString &nazov)
{
    m_feedback.setStatus(0, QStringLiteral("Spracovávaná položka: ") + QString::number(position) +
                                QStringLiteral(" / ") + QString::number(m_count));
    m_feedback.setStatus(1, QStringLiteral("Karta: ") + nazov);
    m_feedback.step(position);
}

void PriceJobProgress::note(const QString &text)
{
    m_feedback.setStatus(2, text);
}

QString fileNameWithSuffix(const QString &fileName, const QString &suffix)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0)
        return fileName + suffix;
    return fileName.left(dot) + suffix + fileName.mid(dot);
}

ChangeReport::ChangeReport(Services &services, const PriceJobInput &input, Texts texts, const QString &suffix)
    : m_services(services), m_texts(std::move(texts)), m_capacity(input.capacity)
{
    const QString fileName = suffix.isEmpty() ? input.fileName : fileNameWithSuffix(input.fileName, suffix);
    // The export engine's rule for every file an overview writes: a plain
    // file name from FILE_NAME_SQL, no ".." step in CESTA, and a relative
    // folder inside the program's folder. Otherwise a name such as
    // "..\zef.ini" would overwrite a file outside CESTA.
    m_problem = fileNameProblem(fileName);
    // Only the first problem is kept, and open() throws it rather than this constructor, so the
    // target is still chosen and target() can report it.
    if (m_problem.isEmpty())
        m_problem = folderProblem(input.CESTA);
    m_target = chooseExportTarget(services.dialogs, QStringLiteral("1"), input.CESTA, fileName, true,
                                  services.settings.folder());
}

void ChangeReport::failed(const QString &what)
{
    throw FileError(QStringLiteral("Prehľad zmien \"%1\" sa nedá zapísať: %2")
                        .arg(QDir::toNativeSeparators(m_target), what));
}

void ChangeReport::open()
{
    if (!m_problem.isEmpty())
        failed(m_problem);
    const QFileInfo target(m_target);
    if (!target.absoluteDir().exists()) {
        if (!m_texts.missingFolder.isEmpty())
            m_services.dialogs.inform(m_texts.missingFolder + QDir::toNativeSeparators(m_target));
        failed(QStringLiteral("priečinok neexistuje"));
    }
    if (target.isDir())
        failed(QStringLiteral("cieľ je priečinok, názov súboru chýba"));
    // Also refused here: an old report that cannot be replaced.
    m_file = std::make_unique<ExportFile>(m_target, ExportFile::Encoding::Ansi);
    m_file->setCapacity(m_capacity);
    if (!m_file->open()) {
        const QString why = m_file->errorString();
        // Dropped before throwing, so line(), writeNow() and keep() find no open file.
        m_file.reset();
        failed(why);
    }
}

void ChangeReport::announce()
{
    const QString shown = QDir::toNativeSeparators(m_target);
    m_services.logBoth(QStringLiteral("Nazov suboru:") + shown);
    const QString afterDelete = QStringLiteral("After delete:") + shown;
    if (m_texts.afterDeleteToBoth)
        m_services.logBoth(afterDelete);
    else
        m_services.LogovanieSubor(afterDelete);
}

void ChangeReport::line(const QString &text)
{
    if (!m_file || !m_file->writeLine(text))
        failed(m_file ? m_file->errorString() : QStringLiteral("nie je otvorený"));
    // Counted only after a successful write, since keep() decides by this count.
    ++m_lines;
}

void ChangeReport::writeNow()
{
    if (!m_file || !m_file->writeNow())
        failed(m_file ? m_file->errorString() : QStringLiteral("nie je otvorený"));
}

bool ChangeReport::keep()
{
    // Never opened, or already kept or discarded.
    if (!m_file)
        return false;
    if (m_lines == 0) {
        m_file->cancel();
        m_file.reset();
        // What the run reports is that nothing changed: no report, also no
        // old one that would tell of an earlier run as if it were this one.
        if (QFileInfo(m_target).isFile())
            QFile::remove(m_target);
        return false;
    }
    if (!m_file->commit())
        failed(m_file->errorString());
    m_file.reset();
    return true;
}

void ChangeReport::discard()
{
    if (m_file)
        m_file->cancel();
    // A second call finds no file and does nothing.
    m_file.reset();
}

void reportPriceJobFailure(Services &services, ExportOutcome &outcome, const QString &overviewId,
                           const Error &error)
{
    outcome.status = ExportOutcome::Status::Failed;
    // Newlines become blanks, so each failure is one log line.
    services.LogovanieSubor(QStringLiteral("Prehlad c. %1 (typ %2): chyba: %3")
                                .arg(overviewId, outcome.typ, QString(error.message()).replace(u'\n', u' ')));
    // Headless, the line above is all anybody will read.
    if (services.dialogs.attended())
        services.dialogs.error(error.message());
}

QString checkedSklad(Services &services, ExportOutcome &outcome, const QString &overviewId)
{
    const QString sklad = services.GetINI(QStringLiteral("ExternalDB_Sklad"));
    // The number becomes part of table names in the shop statements. A caller stops when the
    // result is empty.
    if (isValidOberonSklad(sklad))
        return sklad;
    reportPriceJobFailure(
        services, outcome, overviewId,
        Error(QStringLiteral("Číslo skladu (ExternalDB_Sklad) \"%1\" nie je platné: môže obsahovať iba "
                             "číslice. Ceny na kartách sa nezmenili.")
                  .arg(sklad)));
    return {};
}

} // namespace zef::exports
