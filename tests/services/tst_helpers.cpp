/*
 * Checks small helpers: folding diacritics, packing RGB into a colour number, recognising and
 * formatting numbers under the sk_SK regional format, converting an ANSI file to UTF-8, and
 * splitting an identifier into Partner and Heslo. Each check is a `_data` table of rows and a slot
 * that fetches one row and compares the helper's result with it.
 */
#include "platform/RegionalFormat.h"
#include "services/Helpers.h"
#include "services/RunState.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zef;

class TestHelpers : public QObject {
    Q_OBJECT

private slots:
    void bezDiakritiky_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // Only letters with diacritics are folded, and they fold to lower case; plain letters keep
        // their case, so "ČAJ" becomes "cAJ".
        QTest::newRow("both cases fold to lower") << QStringLiteral("Žltý ČAJ") << QStringLiteral("zlty cAJ");
        QTest::newRow("word") << QStringLiteral("Čučoriedky") << QStringLiteral("cucoriedky");
        // ĺ, ŕ and their capitals come back unchanged, so they are outside what the function
        // folds.
        QTest::newRow("not in table") << QStringLiteral("ĺŕĹŔ") << QStringLiteral("ĺŕĹŔ");
        QTest::newRow("all letters") << QStringLiteral("áÁčČďĎéÉíÍľĽňŇóÓšŠťŤúÚýÝžŽôÔřŘěĚöÖůŮäÄ")
                                     << QStringLiteral("aaccddeeiillnnoossttuuyyzzoorreeoouuaa");
        QTest::newRow("plain text unchanged")
            << QStringLiteral("Mlieko 1,5% 1L") << QStringLiteral("Mlieko 1,5% 1L");
    }
    void bezDiakritiky()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(BezDiakritiky(input), expected);
    }

    void rgbToColor()
    {
        // Red lands in the lowest byte: 210 + 232·256 + 251·65536 = 16509138, which is 0xFBE8D2.
        QCOMPARE(RGBToColor(210, 232, 251), 16509138u);
        QCOMPARE(RGBToColor(210, 232, 251), 0xFBE8D2u);
        // 257 keeps only its low 8 bits, 1, so it does not spill into the green byte.
        QCOMPARE(RGBToColor(256 + 1, 0, 0), 1u); // components cut to 8 bits
    }

    void skontrolujCiJeCislo_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::newRow("integer") << "12" << true;
        QTest::newRow("exponent") << "1E3" << true;
        // Under sk_SK the comma is the decimal separator, so "12,5" counts as a number while
        // "12.5" does not; digits grouped with a space are rejected too.
        QTest::newRow("decimal comma") << "12,5" << true;
        QTest::newRow("barcode") << "8588000123456" << true;
        QTest::newRow("negative") << "-3" << true;
        QTest::newRow("letters") << "12a" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("decimal point") << "12.5" << false;
        QTest::newRow("grouped") << "1 000" << false;
    }
    void skontrolujCiJeCislo()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QCOMPARE(SkontrolujCiJeCislo(text, RegionalFormat(QLocale(QStringLiteral("sk_SK")))), isNumber);
    }

    void formatNumberIsRegional_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("fraction") << 12.5 << "12,5";
        QTest::newRow("whole") << 5.0 << "5";
        // In double, 0.1 + 0.2 is slightly above 0.3, yet the text must read 0,3, so the
        // formatting rounds away the binary noise.
        QTest::newRow("rounding noise") << 0.1 + 0.2 << "0,3";
        QTest::newRow("negative") << -1.25 << "-1,25";
    }
    void formatNumberIsRegional()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(RegionalFormat(QLocale(QStringLiteral("sk_SK"))).formatNumber(value), text);
    }

    void convertAnsiFileToUtf8_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("ansi") << QByteArray("\xE8"
                                            "aj\r\nmlieko");
        // Both inputs must give the same output: a UTF-8 mark, č as C4 8D, and CR LF after every
        // line including the last. This holds whether the source was ANSI without a final ending
        // or already UTF-8 with LF endings.
        QTest::newRow("already utf-8 with mark") << QByteArray("\xEF\xBB\xBF\xC4\x8D"
                                                               "aj\nmlieko\n");
    }
    void convertAnsiFileToUtf8()
    {
        QFETCH(QByteArray, input);
        QTemporaryDir dir;
        const QString in = dir.filePath(QStringLiteral("in.csv"));
        const QString out = dir.filePath(QStringLiteral("out.csv"));
        {
            QFile f(in);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(input);
        }
        ConvertANSIFileToUTF8File(in, out);
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("\xEF\xBB\xBF\xC4\x8D"
                                         "aj\r\nmlieko\r\n"));
    }

    void splitIdentifier_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("heslo");
        // Partner takes the characters at odd positions and Heslo those at even ones: 1627384950
        // gives 12345 and 67890.
        QTest::newRow("ten characters") << "1627384950"
                                        << "12345"
                                        << "67890";
        // The stored default "0" gives Partner "0" and leaves Heslo empty.
        QTest::newRow("stored default") << "0"
                                        << "0"
                                        << "";
        // The same alternation on three characters: positions 1 and 3 give "13" and position 2
        // gives "2".
        QTest::newRow("short") << "123"
                               << "13"
                               << "2";
    }
    void splitIdentifier()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, partner);
        QFETCH(QString, heslo);
        RunState state;
        state.splitIdentifier(identifier);
        QCOMPARE(state.Partner, partner);
        QCOMPARE(state.Heslo, heslo);
        // Identifikator keeps the whole input unchanged.
        QCOMPARE(state.Identifikator, identifier);
    }
};

QTEST_GUILESS_MAIN(TestHelpers)
#include "tst_helpers.moc"
