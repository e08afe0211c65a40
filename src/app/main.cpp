#include "app/CommandLineHelp.h"
#include "app/RunServices.h"
#include "app/UnattendedDialogs.h"
#include "app/jobs/CommandLineJobs.h"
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

#include <cstdio>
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

QStringList rawArguments(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// zef.ini and zef.log live beside the executable.
QString besideExecutable(const char *suffix)
{
    const QFileInfo executable(QCoreApplication::applicationFilePath());
    return executable.dir().filePath(executable.completeBaseName() + QLatin1String(suffix));
}

void print(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char *argv[])
{
    const QStringList jobWords = zef::CommandLineJobs::standard().words();
    // The help and the version need neither a screen nor a database.
    const zef::CommandLineRequest asked = zef::classifyCommandLine(rawArguments(argc, argv), jobWords);
    if (asked == zef::CommandLineRequest::Help || asked == zef::CommandLineRequest::Version) {
        QCoreApplication core(argc, argv);
        print(stdout, asked == zef::CommandLineRequest::Help
                          ? zef::commandLineUsage(besideExecutable(".ini"), besideExecutable(".log"))
                          : zef::commandLineVersion(zef::RunState().VerziaProgramu));
        return 0;
    }

    ZefApplication app(argc, argv);
    // The application's title, which the message boxes carry. No display
    // name: the desktop would add it to every window's own caption (the main
    // window's "ZEF-Objednávanie" would read "ZEF-Objednávanie — ZEF Objednávanie").
    QApplication::setApplicationName(QStringLiteral("ZEF Objednávanie"));

    const QString iniPath = besideExecutable(".ini");
    const QString logPath = besideExecutable(".log");

    zef::SystemClock clock;
    // Without a screen (a scheduler's headless job) nobody can answer a
    // message box: messages go to zef.log instead of waiting forever.
    const bool unattended = QGuiApplication::platformName() == QLatin1String("offscreen") ||
                            QGuiApplication::platformName() == QLatin1String("minimal");
    zef::WidgetDialogs widgetDialogs;
    zef::LocalLog unattendedLog(logPath, clock);
    zef::UnattendedDialogs unattendedDialogs(unattendedLog);

    // A word no job answers to: a scheduler's typo must not pass for a job
    // that ran. With a screen the word is ignored and the window starts.
    const QStringList arguments = QCoreApplication::arguments();
    if (zef::classifyCommandLine(arguments, jobWords) == zef::CommandLineRequest::Unknown) {
        print(stderr, QStringLiteral("Neznámy parameter \"%1\".\n").arg(arguments.at(1)) +
                          zef::commandLineUsage(iniPath, logPath));
        if (unattended) {
            try {
                unattendedLog.LogovanieSubor(zef::unknownCommandLogLine(arguments.at(1)));
            } catch (const std::exception &) {
            }
            // A usage slip: nothing of a job ran.
            return 1;
        }
    }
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
