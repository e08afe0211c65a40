// Progress of the command-line tools: a line rewritten in place on a
// terminal, nothing at all where nobody watches (a pipe, a scheduler's log).

#include "platform/TerminalProgress.h"

#include <QTest>

#include <cstdio>
#include <functional>

using namespace zef;

namespace {

QString writtenBy(bool enabled, const std::function<void(TerminalProgress &)> &work)
{
    std::FILE *stream = std::tmpfile();
    {
        TerminalProgress progress(stream, enabled);
        work(progress);
    }
    std::rewind(stream);
    QByteArray bytes;
    char buffer[256];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, stream)) > 0)
        bytes.append(buffer, qsizetype(read));
    std::fclose(stream);
    return QString::fromUtf8(bytes);
}

} // namespace

class TestTerminalProgress : public QObject {
    Q_OBJECT

private slots:
    void silentWhereNobodyWatches();
    void showsTitleCountAndPercentOnOneLine();
    void aMessageAfterTheBarStartsOnANewLine();
};

void TestTerminalProgress::silentWhereNobodyWatches()
{
    const QString text = writtenBy(false, [](TerminalProgress &p) {
        p.setTitle(QStringLiteral("Tovary"));
        for (int i = 1; i <= 1000; ++i)
            p.report(i, 1000);
    });
    QCOMPARE(text, QString());
}

void TestTerminalProgress::showsTitleCountAndPercentOnOneLine()
{
    const QString text = writtenBy(true, [](TerminalProgress &p) {
        p.setTitle(QStringLiteral("Tovary"));
        for (int i = 1; i <= 1000; ++i)
            p.report(i, 1000);
    });
    // However fast the loop, the last step is shown, and the line is closed.
    QVERIFY2(text.endsWith(QStringLiteral("\rTovary: 1000 / 1000 (100 %)\n")), qPrintable(text));
    QCOMPARE(text.count(u'\n'), 1);
    // Throttled: far fewer repaints than steps.
    QVERIFY(text.count(u'\r') < 50);
}

void TestTerminalProgress::aMessageAfterTheBarStartsOnANewLine()
{
    const QString text = writtenBy(true, [](TerminalProgress &p) {
        p.setTitle(QStringLiteral("Riadky"));
        p.setRange(0, 10);
        p.step(10);
        p.end();
        p.end();
        p.setTitle(QStringLiteral("Zápis"));
    });
    QCOMPARE(text, QStringLiteral("\rRiadky: 10 / 10 (100 %)\n"));
}

QTEST_GUILESS_MAIN(TestTerminalProgress)
#include "tst_terminalprogress.moc"
