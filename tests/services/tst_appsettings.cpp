/*
 * Checks the settings read from zef.ini: the defaults when the file is missing, the Debug switch,
 * the central database section with its relative path and prefetch row count, and saving the
 * identifier without losing other keys. It also checks the problems named for a bad file and the
 * FileError thrown when the file cannot be written. Every slot builds its file in a temporary
 * directory and constructs AppSettings on that path.
 */
#include "platform/Error.h"
#include "services/AppSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zef;

class TestAppSettings : public QObject {
    Q_OBJECT

    static void writeAll(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

private slots:
    void defaultsWithoutFile()
    {
        QTemporaryDir dir;
        AppSettings settings(dir.filePath(QStringLiteral("zef.ini")));
        QVERIFY(!settings.exists());
        QCOMPARE(settings.identifikator(), QStringLiteral("0"));
        QVERIFY(!settings.debug());
        const CentralDbConfig db = settings.centralDb();
        QCOMPARE(db.driver, QStringLiteral("embedded"));
        // Without a file, the database file is zef-central.db resolved against the folder of the
        // settings file, not the working directory.
        QCOMPARE(db.databaseFile, QDir(dir.path()).absoluteFilePath(QStringLiteral("zef-central.db")));
        QCOMPARE(db.alias, QStringLiteral("ZEF"));
        QCOMPARE(db.alternateAlias, QStringLiteral("ZEFx"));
        QCOMPARE(db.user, QStringLiteral("zef"));
        QVERIFY(db.password.isEmpty()); // never compiled in
        QCOMPARE(settings.remoteSupportProgram(), QStringLiteral("AnyDesk_ZEF.exe"));
        QVERIFY(settings.pictureBaseUrl().startsWith(QLatin1String("https://")));
        QVERIFY(settings.pictureBaseUrl().endsWith(QLatin1String("prilohy/")));
    }

    void debugSwitch_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("on");
        QTest::newRow("1") << QByteArray("1") << true;
        QTest::newRow("0") << QByteArray("0") << false;
        // Only the exact text "1" turns debug on; "2" and "yes" both count as off.
        QTest::newRow("2") << QByteArray("2") << false;
        QTest::newRow("yes") << QByteArray("yes") << false;
    }
    void debugSwitch()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, on);
        QTemporaryDir dir;
        writeAll(dir.filePath(QStringLiteral("zef.ini")), "[ZEF]\r\nDebug=" + value + "\r\n");
        QCOMPARE(AppSettings(dir.filePath(QStringLiteral("zef.ini"))).debug(), on);
    }

    void centralDbSection()
    {
        QTemporaryDir dir;
        writeAll(dir.filePath(QStringLiteral("zef.ini")),
                 "[CentralDB]\r\nDriver=Oracle\r\nDatabase=data/c.db\r\nUser=u\r\nPassword=p\r\n");
        const CentralDbConfig db = AppSettings(dir.filePath(QStringLiteral("zef.ini"))).centralDb();
        // The driver name is lower-cased: "Oracle" reads as "oracle".
        QCOMPARE(db.driver, QStringLiteral("oracle"));
        // A relative Database path is resolved against the folder of the settings file.
        QCOMPARE(db.databaseFile, QDir(dir.path()).absoluteFilePath(QStringLiteral("data/c.db")));
        QCOMPARE(db.user, QStringLiteral("u"));
        QCOMPARE(db.password, QStringLiteral("p"));
    }

    void prefetchRows_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("rows");
        // Any value that is not a positive integer falls back to this default: the absent, zero,
        // negative and text rows all expect it, while spaces around a number are tolerated.
        const int byDefault = CentralDbConfig::kDefaultPrefetchRows;
        QTest::newRow("absent") << QByteArray() << byDefault;
        QTest::newRow("set") << QByteArray("PrefetchRows=20000\r\n") << 20000;
        QTest::newRow("spaces") << QByteArray("PrefetchRows= 300 \r\n") << 300;
        QTest::newRow("zero") << QByteArray("PrefetchRows=0\r\n") << byDefault;
        QTest::newRow("negative") << QByteArray("PrefetchRows=-5\r\n") << byDefault;
        QTest::newRow("text") << QByteArray("PrefetchRows=vela\r\n") << byDefault;
    }
    void prefetchRows()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, rows);
        QTemporaryDir dir;
        // The row's line is appended after the Driver line; the absent row appends an empty array,
        // which leaves the key out.
        writeAll(dir.filePath(QStringLiteral("zef.ini")), "[CentralDB]\r\nDriver=oracle\r\n" + line);
        QCOMPARE(AppSettings(dir.filePath(QStringLiteral("zef.ini"))).centralDb().prefetchRows, rows);
    }

    void saveIdentifikatorKeepsOtherSettings()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("zef.ini"));
        writeAll(path, "[ZEF]\r\nDebug=1\r\n[Nastavenia]\r\nWebAvu=https://example.sk\r\n");
        AppSettings settings(path);
        // After the save, the accessors return the new identifier together with the Debug and
        // WebAvu values already in both sections.
        settings.saveIdentifikator(QStringLiteral("1627384950"));
        QCOMPARE(settings.identifikator(), QStringLiteral("1627384950"));
        QVERIFY(settings.debug());
        QCOMPARE(settings.webAvu(), QStringLiteral("https://example.sk"));
    }

    void problemsAreNamed_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("problem");
        QTest::newRow("fine") << QByteArray("[ZEF]\r\nIdentifikator=1627384950\r\n") << QString();
        QTest::newRow("empty") << QByteArray() << QStringLiteral("je prázdny");
        // The length 8 keeps the zero byte in the content, so this row checks that a binary file
        // is reported as not text.
        QTest::newRow("not text") << QByteArray("[ZEF]\0\x01\x02", 8) << QStringLiteral("nie je textový");
        QTest::newRow("no section") << QByteArray("Identifikator=1\r\n")
                                    << QStringLiteral("chýba sekcia [ZEF]");
    }
    void problemsAreNamed()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        writeAll(dir.filePath(QStringLiteral("zef.ini")), content);
        const QString found = AppSettings(dir.filePath(QStringLiteral("zef.ini"))).problem();
        // An empty expected problem means a good file must report nothing; otherwise the message
        // found only has to contain the phrase, so other wording around it is allowed.
        if (problem.isEmpty())
            QVERIFY2(found.isEmpty(), qPrintable(found));
        else
            QVERIFY2(found.contains(problem), qPrintable(found));
    }

    void unwritableSettingsThrow()
    {
        AppSettings settings(QStringLiteral("/nonexistent-folder/zef.ini"));
        QVERIFY_THROWS_EXCEPTION(FileError, settings.saveIdentifikator(QStringLiteral("1627384950")));
    }
};

QTEST_GUILESS_MAIN(TestAppSettings)
#include "tst_appsettings.moc"
