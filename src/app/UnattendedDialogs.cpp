/*
 * Answers the dialogs of a run nobody attends by writing each one to the local log, with a prefix
 * naming its kind. Questions are answered No, the input box returns its default text, and file
 * choices return empty, as if cancelled.
 */
#include "app/UnattendedDialogs.h"

#include "services/LocalLog.h"

#include <exception>

namespace zef {

void UnattendedDialogs::write(const QString &line)
{
    try {
        m_log.LogovanieSubor(line);
    } catch (const std::exception &) {
        // Nowhere left to say it; the job goes on.
    }
}

void UnattendedDialogs::inform(const QString &text)
{
    write(QStringLiteral("Hlasenie: ") + text);
}

void UnattendedDialogs::error(const QString &text)
{
    write(QStringLiteral("Chyba: ") + text);
}

bool UnattendedDialogs::confirm(const QString &text)
{
    write(QStringLiteral("Otazka (bez obsluhy odpovedane Nie): ") + text);
    return false;
}

QString UnattendedDialogs::inputBox(const QString &title, const QString &prompt, const QString &defaultText)
{
    write(QStringLiteral("Vstup (bez obsluhy zruseny): ") + title + QStringLiteral(" - ") + prompt);
    // With an empty default this is the empty answer that callers such as identifyFirstRun treat
    // as cancelled.
    return defaultText;
}

QString UnattendedDialogs::openFileName(const QString &title, const QString &)
{
    write(QStringLiteral("Vyber suboru (bez obsluhy zruseny): ") + title);
    return {};
}

QString UnattendedDialogs::saveFileName(const QString &title, const QString &, const QString &)
{
    write(QStringLiteral("Ulozenie suboru (bez obsluhy zrusene): ") + title);
    return {};
}

} // namespace zef
