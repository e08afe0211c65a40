// The settings file: read without regard to case, bad files read as
// defaults, a write keeps the rest of the file and ends lines with CR LF.

#include "platform/Error.h"
#include "platform/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zef;

// Each slot writes its own file in a fresh temporary directory, so no state passes from one slot
// to the next.
class TestIniFile : public QObject {
    Q_OBJECT

    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    static void writeAll(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

private slots:
    void readsWithoutRegardToCase()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("zef.ini"));
        // One file mixes letter case, padding around a key and value, a quoted value and a second
        // section, so a single read covers several rules of the reader.
        writeAll(path,
                 "; comment\r\n[zef]\r\n identifikator = 1627384950 \r\nDebug=\"1\"\r\n[Other]\r\nKey=x\r\n");
        IniFile ini(path);
        // Section and key match regardless of case, and the spaces around the value are dropped.
        QCOMPARE(ini.readString(QStringLiteral("ZEF"), QStringLiteral("Identifikator"), QStringLiteral("0")),
                 QStringLiteral("1627384950"));
        // The quotes around "1" are removed from the value that is read.
        QCOMPARE(ini.readString(QStringLiteral("ZEF"), QStringLiteral("debug"), QStringLiteral("0")),
                 QStringLiteral("1"));
        // Key exists only in [Other], so the lookup stays within the requested section and falls
        // back to the default.
        QCOMPARE(ini.readString(QStringLiteral("ZEF"), QStringLiteral("Key"), QStringLiteral("def")),
                 QStringLiteral("def"));
        QCOMPARE(ini.readString(QStringLiteral("Missing"), QStringLiteral("Key"), QStringLiteral("d")),
                 QStringLiteral("d"));
    }

    void badFilesReadAsDefaults_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no section") << QByteArray("Identifikator=123\r\n");
        // The explicit length 7 keeps the zero bytes, and the lone "[" never completes a section
        // header.
        QTest::newRow("binary") << QByteArray("\x00\x01\x02\xFF\xFE\x00[", 7);
    }
    void badFilesReadAsDefaults()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("zef.ini"));
        writeAll(path, content);
        IniFile ini(path);
        QCOMPARE(ini.readString(QStringLiteral("ZEF"), QStringLiteral("Identifikator"), QStringLiteral("0")),
                 QStringLiteral("0"));
    }

    void writeKeepsTheRestOfTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("zef.ini"));
        // The file starts with LF endings, and after one write every line of it ends with CR LF.
        writeAll(path, "[ZEF]\nDebug=1\n\n[CentralDB]\nDriver=embedded\n");
        IniFile ini(path);
        ini.writeString(QStringLiteral("zef"), QStringLiteral("Identifikator"), QStringLiteral("1627384950"));
        // The new key goes at the end of its section, before the blank line that separates it from
        // [CentralDB], and that section stays as it was.
        QCOMPARE(
            readAll(path),
            QByteArray(
                "[ZEF]\r\nDebug=1\r\nIdentifikator=1627384950\r\n\r\n[CentralDB]\r\nDriver=embedded\r\n"));
        // Writing the key in a different case updates it: the read that follows returns "x".
        ini.writeString(QStringLiteral("ZEF"), QStringLiteral("IDENTIFIKATOR"), QStringLiteral("x"));
        QCOMPARE(ini.readString(QStringLiteral("ZEF"), QStringLiteral("Identifikator"), {}),
                 QStringLiteral("x"));
        QCOMPARE(ini.readString(QStringLiteral("CentralDB"), QStringLiteral("Driver"), {}),
                 QStringLiteral("embedded"));
    }

    void writeCreatesFileAndSection()
    {
        QTemporaryDir dir;
        // The file does not exist yet; writeString creates it together with the section header.
        IniFile ini(dir.filePath(QStringLiteral("new.ini")));
        QVERIFY(!ini.exists());
        ini.writeString(QStringLiteral("ZEF"), QStringLiteral("Identifikator"), QStringLiteral("1"));
        QCOMPARE(readAll(ini.path()), QByteArray("[ZEF]\r\nIdentifikator=1\r\n"));
        QVERIFY(ini.remove());
        QVERIFY(!ini.exists());
    }

    void writeFailureThrows()
    {
        // The folder does not exist, so the file cannot be opened, and the failure surfaces as a
        // thrown FileError rather than as a return value.
        IniFile ini(QStringLiteral("/nonexistent-folder/zef.ini"));
        QVERIFY_THROWS_EXCEPTION(
            FileError, ini.writeString(QStringLiteral("ZEF"), QStringLiteral("K"), QStringLiteral("v")));
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
