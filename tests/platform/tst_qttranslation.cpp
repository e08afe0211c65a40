/*
 * Installs Qt's own translation for the Slovak locale and checks that the default locale, the
 * month names and a standard dialog button follow it. The translator is removed again at the end
 * of the slot.
 */
#include "platform/widgets/QtTranslation.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

using namespace zef;

// Qt's own dialogs speak the language of the regional setting.
class TestQtTranslation : public QObject {
    Q_OBJECT

private slots:
    void slovakRegionalSetting()
    {
        QTranslator *translator = installQtTranslation(QLocale(QStringLiteral("sk_SK")));
        QVERIFY(translator);
        // The call also changes the default locale, since QLocale() now reports Slovak.
        QCOMPARE(QLocale().language(), QLocale::Slovak);
        QVERIFY(QLocale().standaloneMonthName(1) != QLatin1String("January"));
        QDialogButtonBox buttons(QDialogButtonBox::Cancel);
        const QString cancel = buttons.button(QDialogButtonBox::Cancel)->text();
        QCOMPARE(cancel, QStringLiteral("Zrušiť"));
        QCoreApplication::removeTranslator(translator);
    }
};

QTEST_MAIN(TestQtTranslation)
#include "tst_qttranslation.moc"
