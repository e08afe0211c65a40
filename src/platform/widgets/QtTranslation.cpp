/*
 * Makes the locale the default one and installs Qt's qtbase translation for it from Qt's
 * translations folder. For Slovak, a fixed table of standard-button texts is installed first. The
 * application object is the parent of both translators, so it deletes them. Only the qtbase
 * translator is returned, or nullptr when its file does not load.
 */
#include "platform/widgets/QtTranslation.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>

namespace zef {

namespace {

// Debian's Slovak translation of Qt predates the move of the standard
// buttons' texts into the context QPlatformTheme, so every "Cancel" of a file
// or input dialog would stay English: these few texts are ours.
class SlovakStandardButtons : public QTranslator {
public:
    using QTranslator::QTranslator;

    // Nothing is loaded from a file, so the base class would count this translator as empty; it
    // answers from its own table instead.
    bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        static const QHash<QByteArray, QString> texts = {
            {"OK", QStringLiteral("OK")},
            {"Save", QStringLiteral("Uložiť")},
            {"Save All", QStringLiteral("Uložiť všetko")},
            {"Open", QStringLiteral("Otvoriť")},
            {"&Yes", QStringLiteral("&Áno")},
            {"Yes to &All", QStringLiteral("Áno pre &všetko")},
            {"&No", QStringLiteral("&Nie")},
            {"N&o to All", QStringLiteral("N&ie pre všetko")},
            {"Abort", QStringLiteral("Prerušiť")},
            {"Retry", QStringLiteral("Skúsiť znova")},
            {"Ignore", QStringLiteral("Ignorovať")},
            {"Close", QStringLiteral("Zavrieť")},
            {"Cancel", QStringLiteral("Zrušiť")},
            {"Discard", QStringLiteral("Zahodiť")},
            {"Don't Save", QStringLiteral("Neukladať")},
            {"Help", QStringLiteral("Pomocník")},
            {"Apply", QStringLiteral("Použiť")},
            {"Reset", QStringLiteral("Obnoviť")},
            {"Restore Defaults", QStringLiteral("Obnoviť predvolené")},
        };
        // Other contexts get a null string, so Qt asks the next translator or keeps the source
        // text.
        if (qstrcmp(context, "QPlatformTheme") != 0)
            return QString();
        // A text missing from the table also gives a null string.
        return texts.value(QByteArray(sourceText));
    }
};

} // namespace

QTranslator *installQtTranslation(const QLocale &locale)
{
    QLocale::setDefault(locale);
    // Qt asks the most recently installed translator first, so these texts answer only where the
    // qtbase file has none.
    if (locale.language() == QLocale::Slovak)
        QCoreApplication::installTranslator(new SlovakStandardButtons(QCoreApplication::instance()));
    auto *translator = new QTranslator(QCoreApplication::instance());
    // For sk_SK this tries names such as qtbase_sk_SK and then qtbase_sk; when none is found, the
    // translator is deleted rather than kept empty.
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

} // namespace zef
