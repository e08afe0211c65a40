/*
 * Drives the card-register page offscreen against an embedded central database by typing into the
 * scan box and checking what the page shows. Before each test, init builds a fresh ServicesFixture
 * for partner 7, puts four cards in the card register and two in the wholesaler catalogue, then
 * creates, shows and activates the page and enters it for kLabel; cleanup destroys the page before
 * the fixture. Lookups are judged by the source label, the ten card fields joined by shownCard,
 * the name of the focused widget and the dialogs the fixture records. Other cases cover saving,
 * Tab, Shift+Tab and Escape, the note on the VAT rate a save writes, and the Oberon button.
 */
#include "cards/CardLookup.h"
#include "cards/widgets/CardRegisterPage.h"
#include "shopdb/ShopDb.h"
#include "sqldialect/TSqlDialect.h"
#include "support/EuroOfficeStandIn.h"
#include "support/ServicesFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace zef;
using namespace zef::test;

namespace {

// Passed to enterForPartner and expected back in the partner label and in the source texts of
// partner cards.
const QString kLabel = QStringLiteral("(E7) Potraviny, Hlavná 1");
// Dialogs are recorded as their kind, a colon and the text, so the expected strings carry the
// "inform: " prefix.
const QString kItemCodeNew =
    QStringLiteral("inform: Zadali ste kód tovaru, ktorý nie je EAN kód. Pod daným kódom si viete zaevidovať "
                   "kartu na manuálny predaj. Zadajte údaje o tovare...");
const QString kNotFound = QStringLiteral("inform: EAN kód nebol v databáze KELTO ani žiadnych AVU partnerov "
                                         "nájdený. Prosím zadajte informácie o tovare...");

} // namespace

// The card-register page offscreen, on the embedded central database.
class TestCardRegisterPage : public QObject {
    Q_OBJECT

    std::unique_ptr<ServicesFixture> h;
    // The page is built from h->services, and cleanup resets it before the fixture it was built
    // from.
    std::unique_ptr<CardRegisterPage> page;

    // An empty barcode or item code is written as SQL NULL, not as an empty string; every card
    // gets unit ks, rate 20 and price 1.50, and priority defaults to 0.
    void addRegisterCard(const QString &partner, const QString &nazov, const QString &ean, const QString &kod,
                         int priorita = 0)
    {
        h->db().exec(
            QStringLiteral("insert into ciselnik_kariet (partner,nazov,ean,kod_polozky,mj,dph,cena,priorita) "
                           "values (:p,:n,:e,:k,'ks','20','1.50',:pr)"),
            {{QStringLiteral("p"), partner},
             {QStringLiteral("n"), nazov},
             {QStringLiteral("e"), ean.isEmpty() ? QVariant() : QVariant(ean)},
             {QStringLiteral("k"), kod.isEmpty() ? QVariant() : QVariant(kod)},
             {QStringLiteral("pr"), priorita}});
    }
    // Adds a catalogue card with code K<id> and one barcode, then sets its url, a net weight of
    // 250, unit ks and rate 20. The lookup rows show the url feeding the unit fields ("kg/500"
    // gives kg and 0,5, "ks" gives ks and 0) and the weight showing as 0,25.
    void addWholesalerCard(int id, const QString &ean, const QString &url)
    {
        h->fx.addCard(id, QStringLiteral("K%1").arg(id), QStringLiteral("Keltov tovar %1").arg(id));
        h->fx.addBarcode(id, ean);
        h->db().exec(
            QStringLiteral("update sklad_karta set url=:u, hmotnost_netto=250, p_jednotka='ks', dph=20 "
                           "where id=:i"),
            {{QStringLiteral("u"), url}, {QStringLiteral("i"), id}});
    }
    // Ten fields joined by '|', so a page with every field cleared reads as nine bars.
    QString shownCard() const
    {
        const CardFields f = page->fields();
        return QStringList({f.nazov, f.ean, f.kodPolozky, f.mj, f.dph, f.cena, f.jcMj, f.jcKoeficient,
                            f.dodKod, f.hmotnost})
            .join(u'|');
    }

    // Shared by the tests that need a partner's own card on screen first: types its barcode,
    // presses Return and checks that the group shows that card.
    void showOwnCard()
    {
        page->EB_Ean->setFocus();
        QTest::keyClicks(page->EB_Ean, QStringLiteral("8581111111111"));
        QTest::keyClick(page->EB_Ean, Qt::Key_Return);
        QVERIFY(!page->GB_CisKarty->isHidden());
        QCOMPARE(shownCard(), QStringLiteral("Vlastné mlieko|8581111111111||ks|20|1,50||||"));
    }

private slots:
    void init()
    {
        h = std::make_unique<ServicesFixture>();
        h->state.Partner = QStringLiteral("7");
        // Partner 7 is the fixture's own partner, so these two are its own cards and the only ones
        // the page counts.
        addRegisterCard("7", "Vlastný rožok", {}, "12345");
        addRegisterCard("7", "Vlastné mlieko", "8581111111111", {});
        // Both other partners hold the same barcode with priorities 1 and 5; the lookup expects
        // the card of partner 9, the higher priority.
        addRegisterCard("8", "Cudzí nízky", "8583333333333", {}, 1);
        addRegisterCard("9", "Cudzí vysoký", "8583333333333", {}, 5);
        addWholesalerCard(501, "8582222222222", "kg/500");
        addWholesalerCard(502, "8582222222229", "ks");
        page = std::make_unique<CardRegisterPage>(h->services);
        page->show();
        page->activateWindow();
        // Key clicks and focus checks need the window active; without this wait the focus
        // comparisons could see no focus widget.
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        page->enterForPartner(kLabel);
    }
    void cleanup()
    {
        page.reset();
        h.reset();
    }

    // The count is 2 because only partner 7's cards are counted; the card group stays hidden and
    // its barcode box disabled until a lookup.
    void opening()
    {
        QCOMPARE(page->LB_CisKarty_PocetKariet->text(), QStringLiteral("Počet kariet: 2"));
        QVERIFY(page->GB_CisKarty->isHidden());
        QVERIFY(!page->EB_CisKarty_Ean->isEnabled());
        QCOMPARE(page->LB_NazovPartnera2->text(), kLabel);
    }

    // A code of the own card shows it with focus on the name; a wholesaler card fills the unit
    // fields and sends focus to the price, or to the quantity when stock-taking is on; a code
    // found nowhere opens a new card with rate 23 and the barcode copied to the item code. A short
    // unknown item code keeps rate 20, leaves the barcode empty and shows kItemCodeNew.
    void lookup_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("inventura");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QStringList>("shown");

        QTest::newRow("own item code") << "12345" << false << "Evidovaná karta partnera: " + kLabel
                                       << "Vlastný rožok||12345|ks|20|1,50||||"
                                       << "EB_CisKarty_Nazov" << QStringList();
        QTest::newRow("new item code")
            << "999" << false << "Nová karta partnera: " + kLabel << "||999|ks|20|||||"
            << "EB_CisKarty_Nazov" << QStringList{kItemCodeNew};
        QTest::newRow("own barcode") << "8581111111111" << false << kLabel
                                     << "Vlastné mlieko|8581111111111||ks|20|1,50||||"
                                     << "EB_CisKarty_Nazov" << QStringList();
        QTest::newRow("KELTO") << "8582222222222" << false << "Číselník kariet KELTO s.r.o."
                               << "Keltov tovar 501|8582222222222|8582222222222|ks|20||kg|0,5|K501|0,25"
                               << "EB_CisKarty_Cena" << QStringList();
        QTest::newRow("KELTO, stock-taking")
            << "8582222222222" << true << "Číselník kariet KELTO s.r.o."
            << "Keltov tovar 501|8582222222222|8582222222222|ks|20||kg|0,5|K501|0,25"
            << "EB_CisKarty_Mnozstvo" << QStringList();
        QTest::newRow("KELTO, url without a number")
            << "8582222222229" << false << "Číselník kariet KELTO s.r.o."
            << "Keltov tovar 502|8582222222229|8582222222229|ks|20||ks|0|K502|0,25"
            << "EB_CisKarty_Cena" << QStringList();
        QTest::newRow("other partner of highest priority")
            << "8583333333333" << false << "Číselník kariet AVU partnera 9"
            << "Cudzí vysoký|8583333333333||ks|20|1,50||||"
            << "EB_CisKarty_Cena" << QStringList();
        QTest::newRow("nowhere") << "8589999999999" << false << "Nová karta partnera: " + kLabel
                                 << "|8589999999999|8589999999999|ks|23|||||"
                                 << "EB_CisKarty_Nazov" << QStringList{kNotFound};
    }
    void lookup()
    {
        QFETCH(QString, code);
        QFETCH(bool, inventura);
        QFETCH(QString, source);
        QFETCH(QString, card);
        QFETCH(QString, focus);
        QFETCH(QStringList, shown);
        // The stock-taking box is set before the lookup, because it decides which field gets focus
        // afterwards.
        page->CHKBox_CisKarty_Inventura->setChecked(inventura);
        page->EB_Ean->setFocus();
        QTest::keyClicks(page->EB_Ean, code);
        QTest::keyClick(page->EB_Ean, Qt::Key_Return);
        QVERIFY(!page->GB_CisKarty->isHidden());
        QCOMPARE(page->LB_CisKarty_ZdrojCiselnika->text(), source);
        QCOMPARE(shownCard(), card);
        // Focus is compared by object name, and an empty string stands for no focused widget.
        QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
        QCOMPARE(h->dialogs.shown, shown);
    }

    // After a card is shown, a code of an unsupported length clears its
    // fields and source; the group stays as it was.
    void unsupportedLengthShowsNothing()
    {
        showOwnCard();
        page->EB_Ean->setFocus();
        // Selecting the shown code first makes the typed one replace it instead of being appended.
        page->EB_Ean->selectAll();
        QTest::keyClicks(page->EB_Ean, QStringLiteral("1234567890"));
        QTest::keyClick(page->EB_Ean, Qt::Key_Return);
        QVERIFY(!page->GB_CisKarty->isHidden());
        QCOMPARE(page->LB_CisKarty_ZdrojCiselnika->text(), QString());
        // The ten-digit code clears every field and the source label, while the group itself stays
        // visible.
        QCOMPARE(shownCard(), QStringLiteral("|||||||||"));
    }

    void barcodeBoxTakesDigitsOnly()
    {
        // Typed letters and spaces are dropped one by one, so "85a 81" keeps only its digits,
        // 8581.
        QTest::keyClicks(page->EB_Ean, QStringLiteral("85a 81"));
        QCOMPARE(page->EB_Ean->text(), QStringLiteral("8581"));
        page->EB_Ean->clear();
        // An insert that contains a space is refused whole, leaving the box empty rather than
        // keeping the digits.
        page->EB_Ean->insert(QStringLiteral("858 1111"));
        QCOMPARE(page->EB_Ean->text(), QString());
    }

    // The lookup itself refuses what the box would not let in (a code
    // pasted through another way, or digits of another script).
    void lookupTakesDigitsOnly_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("letter in a barcode") << "858111111111x";
        QTest::newRow("space") << "12 45";
        QTest::newRow("apostrophe") << "1'--";
        QTest::newRow("full-width digits") << QStringLiteral("\uFF11\uFF12\uFF13");
    }
    void lookupTakesDigitsOnly()
    {
        QFETCH(QString, code);
        // Calls the lookup directly, past the box's filter, and expects nothing found, empty
        // fields and exactly one dialog that repeats the refused code.
        const CardLookup::Result found = CardLookup(h->services).EB_EanLookup(code, kLabel, false);
        QVERIFY(!found.najdene);
        QCOMPARE(found.fields, CardFields{});
        QCOMPARE(h->dialogs.shown, QStringList{"inform: Kód tovaru môže obsahovať iba číslice: " + code});
    }

    void enterInAFieldSaves()
    {
        QTest::keyClicks(page->EB_Ean, QStringLiteral("8589999999999"));
        QTest::keyClick(page->EB_Ean, Qt::Key_Return);
        // Clears the lookup's dialogs so that the check below sees only what the save showed.
        h->dialogs.shown.clear();
        page->EB_CisKarty_Nazov->setText(QStringLiteral("Nový chlieb"));
        QTest::keyClicks(page->EB_CisKarty_Cena, QStringLiteral("1,99"));
        // Return in a card field saves the card: the count rises to 3, the group hides and the
        // scan box empties.
        QTest::keyClick(page->EB_CisKarty_Cena, Qt::Key_Return);
        QVERIFY(h->dialogs.shown.isEmpty());
        QCOMPARE(page->LB_CisKarty_PocetKariet->text(), QStringLiteral("Počet kariet: 3"));
        QVERIFY(page->GB_CisKarty->isHidden());
        QCOMPARE(page->EB_Ean->text(), QString());
        QCOMPARE(page->LB_CisKarty_Status->text(),
                 QStringLiteral("Karta \"Nový chlieb\" bola uložená do číselníka."));
        // The next lookup starts without the old status.
        QTest::keyClicks(page->EB_Ean, QStringLiteral("12345"));
        QTest::keyClick(page->EB_Ean, Qt::Key_Return);
        QCOMPARE(page->LB_CisKarty_Status->text(), QString());
    }

    // After an unsupported length focus stays in the scan box, and after an own card it moves to
    // the name box; in both cases the typed code must replace the selected text, so expected
    // equals next.
    void scanAfterLookup_data()
    {
        // The scanner is the keyboard: after a lookup the box the next code
        // goes into has its whole text selected.
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("expected");
        QTest::newRow("unsupported length") << "1234567890"
                                            << "EB_Ean"
                                            << "8581111111111"
                                            << "8581111111111";
        QTest::newRow("own card, name box") << "8581111111111"
                                            << "EB_CisKarty_Nazov"
                                            << "8581111111111"
                                            << "8581111111111";
    }
    void scanAfterLookup()
    {
        QFETCH(QString, first);
        QFETCH(QString, box);
        QFETCH(QString, next);
        QFETCH(QString, expected);
        QTest::keyClicks(page->EB_Ean, first);
        QTest::keyClick(page->EB_Ean, Qt::Key_Return);
        auto *target = page->findChild<QLineEdit *>(box);
        QVERIFY(target);
        QVERIFY(target->hasFocus());
        QTest::keyClicks(target, next);
        QCOMPARE(target->text(), expected);
    }

    void tabComesBackToTheScanBox()
    {
        QTest::keyClicks(page->EB_Ean, QStringLiteral("8581111111111"));
        QTest::keyClick(page->EB_Ean, Qt::Key_Return);
        page->EB_Ean->setFocus();
        QStringList visited;
        // The count of 40 presses bounds the walk in case focus never returns to the scan box.
        for (int i = 0; i < 40 && visited.size() < 40; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
            if (visited.last() == QLatin1String("EB_Ean"))
                break;
        }
        QVERIFY2(visited.contains(QStringLiteral("BT_CisKarty_Zavriet")), qPrintable(visited.join(u',')));
        QCOMPARE(visited.last(), QStringLiteral("EB_Ean"));
        // The close button must sit just before the scan box in the tab order, second to last in
        // the visited list.
        QCOMPARE(visited.indexOf(QStringLiteral("BT_CisKarty_Zavriet")), visited.size() - 2);
        // Shift+Tab goes the other way round.
        QTest::keyClick(page->EB_Ean, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), page->BT_CisKarty_Zavriet);
    }

    void escapeGoesBack()
    {
        // The spy counts backRequested, inherited from PageBase, from both the empty scan box and
        // a field of a shown card.
        QSignalSpy back(page.get(), &PageBase::backRequested);
        QTest::keyClick(page->EB_Ean, Qt::Key_Escape);
        QCOMPARE(back.count(), 1);
        QTest::keyClicks(page->EB_Ean, QStringLiteral("8581111111111"));
        QTest::keyClick(page->EB_Ean, Qt::Key_Return);
        QTest::keyClick(page->EB_CisKarty_Nazov, Qt::Key_Escape);
        QCOMPARE(back.count(), 2);
    }

    // The shop link is read when the button is pressed, not when the page
    // opened: switched off meanwhile, the press says so and the card stays;
    // switched to an EuroOffice shop, the press creates nothing there and
    // clears the page.
    void oberonButtonDecidedAtThePress()
    {
        // The shop link is switched on with type MYSQL before the page is entered again, so the
        // button is enabled for the shown card.
        h->fx.setIni(QStringLiteral("ExternalDB_Use"), QStringLiteral("1"));
        h->fx.setIni(QStringLiteral("ExternalDB_Typ"), QStringLiteral("MYSQL"));
        page->enterForPartner(kLabel);
        showOwnCard();
        QVERIFY(page->BT_CisKarty_ZalozitSkladovuKartuVOberone->isEnabled());

        // Switching the link off after the card is shown must stop the press with a dialog and
        // leave the card on the page.
        h->fx.setIni(QStringLiteral("ExternalDB_Use"), QStringLiteral("0"));
        QTest::mouseClick(page->BT_CisKarty_ZalozitSkladovuKartuVOberone, Qt::LeftButton);
        QCOMPARE(h->dialogs.shown, QStringList{QStringLiteral("inform: Prepojenie na informačný systém "
                                                              "predajne je vypnuté, kartu v Oberone nie je "
                                                              "možné založiť.")});
        QVERIFY(!page->GB_CisKarty->isHidden());
        QCOMPARE(shownCard(), QStringLiteral("Vlastné mlieko|8581111111111||ks|20|1,50||||"));

        h->dialogs.shown.clear();
        // Turns the link on again, this time to an MSSQL2005 server with store 1, so the press
        // meets a EuroOffice shop.
        for (const auto &[name, value] :
             {std::pair{"ExternalDB_Use", "1"}, std::pair{"ExternalDB_Typ", "MSSQL2005"},
              std::pair{"ExternalDB_IP", "eo-server"}, std::pair{"ExternalDB_Sklad", "1"}})
            h->fx.setIni(QLatin1String(name), QLatin1String(value));
        EuroOfficeStandIn eo;
        h->shopDb.setMssqlStandIn(ShopDb::MssqlStandIn{
            eo.databaseFile(), [](QSqlDatabase &db) { sqldialect::registerTSqlFunctions(db); },
            [](const QString &tsql) { return sqldialect::translateTSql(tsql); }});
        QTest::mouseClick(page->BT_CisKarty_ZalozitSkladovuKartuVOberone, Qt::LeftButton);
        QCOMPARE(h->dialogs.shown, QStringList());
        QVERIFY(page->GB_CisKarty->isHidden());
        QCOMPARE(shownCard(), QStringLiteral("|||||||||"));
        // The count stays at 2: the press cleared the page without adding a card to the register.
        QCOMPARE(page->LB_CisKarty_PocetKariet->text(), QStringLiteral("Počet kariet: 2"));
    }

    // With no lookup made, Return in a filled price field must neither save nor show any dialog.
    void enterWithEmptyCodeDoesNothing()
    {
        page->EB_CisKarty_Cena->setText(QStringLiteral("1"));
        QTest::keyClick(page->EB_CisKarty_Cena, Qt::Key_Return);
        QVERIFY(h->dialogs.shown.isEmpty());
    }

    // The rate a save would write is said on the page before the save,
    // whenever it is not the rate in the field.
    void rateToBeSavedIsShown()
    {
        // The short code 999 opens a new card that carries rate 20, the case where the save would
        // write another rate.
        QTest::keyClicks(page->EB_Ean, QStringLiteral("999"));
        QTest::keyClick(page->EB_Ean, Qt::Key_Return);
        // A new till item comes with rate 20, which is saved as 23.
        QVERIFY(page->LB_CisKarty_SadzbaUlozi->isVisible());
        QCOMPARE(page->LB_CisKarty_SadzbaUlozi->text(),
                 QStringLiteral("Uloží sa sadzba DPH 23 % (namiesto zadanej 20)."));
        // Typing 10 changes the note to rate 5, so the note follows each edit of the field.
        page->EB_CisKarty_DPH->clear();
        QTest::keyClicks(page->EB_CisKarty_DPH, QStringLiteral("10"));
        QCOMPARE(page->LB_CisKarty_SadzbaUlozi->text(),
                 QStringLiteral("Uloží sa sadzba DPH 5 % (namiesto zadanej 10)."));
        // Two backspaces clear "10"; with 5 typed, field and saved rate agree and the note hides.
        QTest::keyClick(page->EB_CisKarty_DPH, Qt::Key_Backspace);
        QTest::keyClick(page->EB_CisKarty_DPH, Qt::Key_Backspace);
        QTest::keyClicks(page->EB_CisKarty_DPH, QStringLiteral("5"));
        QVERIFY(page->LB_CisKarty_SadzbaUlozi->isHidden());
    }

    void closeAsksForTheStartPage()
    {
        // The close button emits closeRequested, not backRequested, exactly once per click.
        QSignalSpy closed(page.get(), &CardRegisterPage::closeRequested);
        page->BT_CisKarty_Zavriet->click();
        QCOMPARE(closed.count(), 1);
    }
};

// QTEST_MAIN builds a QApplication, which the widgets need; the sync mark tests manage with the
// GUI-less main.
QTEST_MAIN(TestCardRegisterPage)
#include "tst_cardregisterpage.moc"
