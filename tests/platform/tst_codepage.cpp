/*
 * Checks text conversion to and from the Windows-1250 code page, decoding of file bytes by their
 * byte order mark, splitting text into lines, and reading and writing text files. Each data-driven
 * check pairs a `_data` function, which lists input and expected rows, with a slot that fetches
 * one row and compares. The file checks work in a temporary directory and read the raw bytes back
 * with readAll.
 */
#include "platform/CodePage.h"
#include "platform/Error.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zef;

class TestCodePage : public QObject {
    Q_OBJECT

    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

private slots:
    void ansiRoundTrip()
    {
        // Windows-1250: Ž 8E, l 6C, t 74, ý FD, ľ BE, č E8.
        const QByteArray ansi = CodePage::toAnsi(QStringLiteral("Žltý ľč"));
        QCOMPARE(ansi, QByteArray("\x8E\x6C\x74\xFD\x20\xBE\xE8"));
        QCOMPARE(CodePage::fromAnsi(ansi), QStringLiteral("Žltý ľč"));
        // A character outside the code page becomes "?" while its neighbours keep their bytes, so
        // "a中b" gives three bytes, one per character.
        QCOMPARE(CodePage::toAnsi(QStringLiteral("a中b")), QByteArray("a?b"));
        // 0x98 is not a character of the code page: it becomes "?", the rest stays.
        QCOMPARE(CodePage::fromAnsi(QByteArray("x\x98y")), QStringLiteral("x?y"));
    }

    void decodeByByteOrderMark_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("utf-8 bom") << QByteArray("\xEF\xBB\xBF\xC5\xBD"
                                                 "a")
                                   << QStringLiteral("Ža");
        // The explicit length 6 keeps the zero bytes of UTF-16; without it the QByteArray
        // constructor stops at the first zero byte.
        QTest::newRow("utf-16le bom") << QByteArray("\xFF\xFE\x7D\x01\x61\x00", 6) << QStringLiteral("Ža");
        QTest::newRow("utf-16be bom") << QByteArray("\xFE\xFF\x01\x7D\x00\x61", 6) << QStringLiteral("Ža");
        // With no mark the bytes are read as the ANSI code page, so 0x8E decodes as Ž, as in the
        // round trip above.
        QTest::newRow("ansi") << QByteArray("\x8E"
                                            "a")
                              << QStringLiteral("Ža");
    }
    void decodeByByteOrderMark()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decodeTextBytes(bytes), text);
    }

    void splitLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("mixed endings") << QStringLiteral("a\r\nb\rc\nd") << QStringList{"a", "b", "c", "d"};
        QTest::newRow("final ending") << QStringLiteral("a\r\n") << QStringList{"a"};
        QTest::newRow("blank line kept") << QStringLiteral("a\n\nb") << QStringList{"a", "", "b"};
        // LF followed by CR is not merged the way CR LF is: each one ends a line, so an empty line
        // appears between a and b.
        QTest::newRow("lf cr is two endings") << QStringLiteral("a\n\rb") << QStringList{"a", "", "b"};
        // Empty text gives no lines at all, not one empty line; likewise a final ending adds no
        // trailing empty line.
        QTest::newRow("empty") << QString() << QStringList{};
    }
    void splitLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(zef::splitLines(text), lines);
    }

    void readMissingFileThrows()
    {
        QVERIFY_THROWS_EXCEPTION(FileError, readTextFileLines(QStringLiteral("/nonexistent/x.txt")));
    }

    void writeAnsiLinesEndsEachLineWithCrLf()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.txt"));
        writeAnsiLines(path, {QStringLiteral("čaj"), QStringLiteral("b")});
        // "č" is written as its single code-page byte E8, and every line, the last one included,
        // ends with CR LF.
        QCOMPARE(readAll(path), QByteArray("\xE8"
                                           "aj\r\nb\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
