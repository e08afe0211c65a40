#include "app/RunServices.h"
#include "app/UnattendedDialogs.h"
#include "app/widgets/ScreenshotTour.h"
#include "app/widgets/TForm1.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/widgets/DesktopShell.h"
#include "platform/widgets/QtTranslation.h"
#include "platform/widgets/WidgetDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <exception>

namespace {

// The last line of the general error handler: an error that escaped an event
// handler without a guard of its own is shown, and the program runs on.
class ZefApplication : public QApplication {
public:
    using QApplication::QApplication;
    void setDialogs(zef::Dialogs *dialogs) { m_dialogs = dialogs; }

    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const zef::Error &e) {
            report(e.message());
        } catch (const std::exception &e) {
            report(QString::fromLocal8Bit(e.what()));
        }
        return false;
    }

private:
    void report(const QString &text)
    {
        if (m_dialogs)
            m_dialogs->error(text);
    }
    zef::Dialogs *m_dialogs = nullptr;
};

// "--screenshot DIR": a developer's option that photographs the pages.
QString screenshotFolder(const QStringList &arguments)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--screenshot"));
    return at > 0 ? arguments.value(at + 1) : QString();
}

} // namespace

int main(int argc, char *argv[])
{
    ZefApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZEF Objednávanie"));
    QApplication::setApplicationDisplayName(QStringLiteral("ZEF Objednávanie"));

    // zef.ini and zef.log live beside the executable.
    const QFileInfo executable(QCoreApplication::applicationFilePath());
    const QDir folder = executable.dir();
    const QString iniPath = folder.filePath(executable.completeBaseName() + QStringLiteral(".ini"));
    const QString logPath = folder.filePath(executable.completeBaseName() + QStringLiteral(".log"));

    zef::SystemClock clock;
    // Without a screen (a scheduler's headless job) nobody can answer a
    // message box: messages go to zef.log instead of waiting forever.
    const bool unattended = QGuiApplication::platformName() == QLatin1String("offscreen") ||
                            QGuiApplication::platformName() == QLatin1String("minimal");
    zef::WidgetDialogs widgetDialogs;
    zef::LocalLog unattendedLog(logPath, clock);
    zef::UnattendedDialogs unattendedDialogs(unattendedLog);
    zef::Dialogs &dialogs = unattended ? static_cast<zef::Dialogs &>(unattendedDialogs)
                                       : static_cast<zef::Dialogs &>(widgetDialogs);
    zef::DesktopShell shell;
    zef::RunServices run(iniPath, logPath, {clock, dialogs, shell});
    zef::CodePage::setAnsiName(run.settings.codePage().toLatin1());
    // Qt's own buttons, file dialogs and month names speak the language of
    // the regional setting (Slovak on the shops' computers).
    zef::installQtTranslation(run.regional.locale());
    zef::Services &services = run.services;
    zef::LocalLog &localLog = run.localLog;

    zef::TForm1 window(services, QCoreApplication::arguments());
    widgetDialogs.setParent(&window);
    app.setDialogs(&dialogs);

    const QString screenshots = screenshotFolder(QCoreApplication::arguments());
    if (!screenshots.isEmpty())
        new zef::ScreenshotTour(window, screenshots);

    if (unattended) {
        // Nobody can use a window without a screen: once the start-up sequence
        // (with its job, if any) is over, the program ends, also when the job
        // stopped on an error or did not run at all.
        QObject::connect(&window, &zef::TForm1::startupFinished, &window, [&window, &localLog] {
            // Two turns of the event loop: a job that ran to its end closes
            // the window on the first.
            QTimer::singleShot(0, &window, [&window, &localLog] {
                QTimer::singleShot(0, &window, [&window, &localLog] {
                    if (!window.isVisible())
                        return;
                    try {
                        localLog.LogovanieSubor(
                            QStringLiteral("Beh bez obrazovky: program konci po starte."));
                    } catch (const std::exception &) {
                    }
                    window.close();
                });
            });
        });
    }

    window.show();
    const int code = app.exec();
    // A scheduler learns of a job that did not do its work from the exit code.
    return code != 0 ? code : window.exitCode();
}
