/*
 * Builds the card-register page once and routes each press to a service class that does the work.
 * A code typed or scanned into EB_Ean goes to CardLookup, whose result fills the card group, names
 * its source and picks the field that gets focus. The save button sends fields() to CardSaving,
 * and the Oberon button sends a copy to OberonCardCreation, which completes it in place. Each
 * outcome decides whether the page resets or keeps its fields. Every handler runs through guarded,
 * so an error reaches the general error handler and the page stays as it was.
 */
#include "cards/widgets/CardRegisterPage.h"

#include "cards/CardLookup.h"
#include "cards/CardSaving.h"
#include "cards/OberonCardCreation.h"
#include "platform/widgets/Look.h"
#include "services/GeneralErrorHandler.h"
#include "services/Services.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace zef {

namespace {

// The side and button columns keep these fixed pixel widths; the card column is added with stretch
// 1 and takes whatever width is left.
constexpr int kSideColumnWidth = 300;
constexpr int kButtonColumnWidth = 290;

// Every line edit gets its object name and regular Tahoma 13; a caller may set another font
// afterwards, as the scan box does.
QLineEdit *edit(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setFont(look::tahoma(13, false));
    return box;
}

// Expanding horizontally but fixed vertically, so each button fills the fixed-width button column
// and keeps a height of at least 36.
QToolButton *pictureButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setFont(look::tahoma(13, true));
    button->setMinimumHeight(36);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

// Only the palette's Base role changes, so the text and selection colours stay the style's own.
void paintInputBlue(QLineEdit *box)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, look::kInputBlue);
    box->setPalette(palette);
}

} // namespace

// All widgets are created here through build(), so the public pointers are set before any other
// member can run.
CardRegisterPage::CardRegisterPage(Services &services, QWidget *parent)
    : PageBase(parent), m_services(services)
{
    setObjectName(QStringLiteral("TabSheet5"));
    build();
}

// Defined in this source file and instantiated only by the lambdas of the handlers below.
template <typename Step> void CardRegisterPage::guarded(Step step)
{
    runGuarded(m_services.dialogs, step);
}

// The layout is built top to bottom: the back button and partner line, the scan row, the status
// line, then the card group with its three columns.
void CardRegisterPage::build()
{
    auto *page = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    Image4 = look::backButton(QStringLiteral("Image4"), QStringLiteral("Návrat na úvodnú stránku"), this);
    LB_NazovPartnera2 = new QLabel(this);
    LB_NazovPartnera2->setObjectName(QStringLiteral("LB_NazovPartnera2"));
    LB_NazovPartnera2->setFont(look::tahoma(15, true));
    top->addWidget(Image4);
    top->addWidget(LB_NazovPartnera2, 1);
    page->addLayout(top);

    auto *search = new QHBoxLayout;
    auto *prompt = new QLabel(QStringLiteral("Zadajte tovar:"), this);
    prompt->setFont(look::tahoma(15, true));
    EB_Ean = edit(QStringLiteral("EB_Ean"), this);
    // Replaces the Tahoma 13 that edit() set, so the scan box stands out.
    EB_Ean->setFont(look::tahoma(18, true));
    // Codes are digits; a pasted text with anything else is refused whole.
    EB_Ean->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), EB_Ean));
    // Filled by showCount from the database, not by this method.
    LB_CisKarty_PocetKariet = new QLabel(this);
    LB_CisKarty_PocetKariet->setObjectName(QStringLiteral("LB_CisKarty_PocetKariet"));
    CHKBox_CisKarty_Inventura = new QCheckBox(QStringLiteral("Inventarizácia"), this);
    CHKBox_CisKarty_Inventura->setObjectName(QStringLiteral("CHKBox_CisKarty_Inventura"));
    search->addWidget(prompt);
    search->addWidget(EB_Ean, 1);
    search->addWidget(LB_CisKarty_PocetKariet);
    search->addWidget(CHKBox_CisKarty_Inventura);
    page->addLayout(search);

    LB_CisKarty_Status = new QLabel(this);
    LB_CisKarty_Status->setObjectName(QStringLiteral("LB_CisKarty_Status"));
    // The object-name selector limits the colour to this one label.
    LB_CisKarty_Status->setStyleSheet(QStringLiteral("QLabel#LB_CisKarty_Status { color: #2E7D32; }"));
    LB_CisKarty_Status->setFont(look::tahoma(13, true));
    page->addWidget(LB_CisKarty_Status);

    GB_CisKarty = new QGroupBox(this);
    GB_CisKarty->setObjectName(QStringLiteral("GB_CisKarty"));
    auto *group = new QHBoxLayout(GB_CisKarty);
    // The three columns keep their widths whatever a lookup puts into them,
    // so the fields and buttons stay where the hand expects them.
    auto *cardColumn = new QWidget(GB_CisKarty);
    auto *sideColumn = new QWidget(GB_CisKarty);
    auto *buttonColumn = new QWidget(GB_CisKarty);
    sideColumn->setFixedWidth(kSideColumnWidth);
    buttonColumn->setFixedWidth(kButtonColumnWidth);
    auto *card = new QFormLayout(cardColumn);
    card->setContentsMargins(0, 0, 0, 0);
    EB_CisKarty_Nazov = edit(QStringLiteral("EB_CisKarty_Nazov"), GB_CisKarty);
    EB_CisKarty_Ean = edit(QStringLiteral("EB_CisKarty_Ean"), GB_CisKarty);
    EB_CisKarty_KodPolozky = edit(QStringLiteral("EB_CisKarty_KodPolozky"), GB_CisKarty);
    EB_CisKarty_MJ = edit(QStringLiteral("EB_CisKarty_MJ"), GB_CisKarty);
    EB_CisKarty_DPH = edit(QStringLiteral("EB_CisKarty_DPH"), GB_CisKarty);
    EB_CisKarty_Cena = edit(QStringLiteral("EB_CisKarty_Cena"), GB_CisKarty);
    card->addRow(QStringLiteral("Názov tovaru:"), EB_CisKarty_Nazov);
    card->addRow(QStringLiteral("Čiarový kód:"), EB_CisKarty_Ean);
    card->addRow(QStringLiteral("Kód položky:"), EB_CisKarty_KodPolozky);
    card->addRow(QStringLiteral("Merná jednotka:"), EB_CisKarty_MJ);
    card->addRow(QStringLiteral("Sadzba DPH:"), EB_CisKarty_DPH);
    // Hidden until the DPH field's text makes savedRateNote return a non-empty line.
    LB_CisKarty_SadzbaUlozi = new QLabel(GB_CisKarty);
    LB_CisKarty_SadzbaUlozi->setObjectName(QStringLiteral("LB_CisKarty_SadzbaUlozi"));
    LB_CisKarty_SadzbaUlozi->setStyleSheet(
        QStringLiteral("QLabel#LB_CisKarty_SadzbaUlozi { color: #B03A2E; }"));
    LB_CisKarty_SadzbaUlozi->setFont(look::tahoma(12, true));
    LB_CisKarty_SadzbaUlozi->setWordWrap(true);
    LB_CisKarty_SadzbaUlozi->hide();
    card->addRow(QString(), LB_CisKarty_SadzbaUlozi);
    // Said before the save, while the rate is typed or after a lookup filled it.
    connect(EB_CisKarty_DPH, &QLineEdit::textChanged, this, [this](const QString &typed) {
        // For example, typing "20" gives a note because the save writes 23, while "23" gives an
        // empty note and hides the label. setFields also fires this handler, so a lookup result
        // updates the note too.
        const QString note = CardSaving::savedRateNote(typed);
        LB_CisKarty_SadzbaUlozi->setText(note);
        LB_CisKarty_SadzbaUlozi->setVisible(!note.isEmpty());
    });
    card->addRow(QStringLiteral("Predajná cena s DPH:"), EB_CisKarty_Cena);
    group->addWidget(cardColumn, 1);

    auto *side = new QVBoxLayout(sideColumn);
    side->setContentsMargins(0, 0, 0, 0);
    auto *unitPrice = new QGroupBox(QStringLiteral("Jednotková cena"), GB_CisKarty);
    auto *unitForm = new QFormLayout(unitPrice);
    EB_CisKarty_JC_MJ = edit(QStringLiteral("EB_CisKarty_JC_MJ"), unitPrice);
    EB_CisKarty_JC_Koeficient = edit(QStringLiteral("EB_CisKarty_JC_Koeficient"), unitPrice);
    unitForm->addRow(QStringLiteral("Mer.jednotka:"), EB_CisKarty_JC_MJ);
    unitForm->addRow(QStringLiteral("Koeficient:"), EB_CisKarty_JC_Koeficient);
    auto *other = new QGroupBox(QStringLiteral("Ostatné údaje"), GB_CisKarty);
    auto *otherForm = new QFormLayout(other);
    EB_CisKarty_DodKod = edit(QStringLiteral("EB_CisKarty_DodKod"), other);
    EB_CisKarty_Hmotnost = edit(QStringLiteral("EB_CisKarty_Hmotnost"), other);
    otherForm->addRow(QStringLiteral("Dodávateľský kód:"), EB_CisKarty_DodKod);
    otherForm->addRow(QStringLiteral("Hmotnosť/Objem:"), EB_CisKarty_Hmotnost);
    auto *stock = new QGroupBox(QStringLiteral("Inventarizácia tovaru"), GB_CisKarty);
    auto *stockForm = new QFormLayout(stock);
    EB_CisKarty_Mnozstvo = edit(QStringLiteral("EB_CisKarty_Mnozstvo"), stock);
    EB_CisKarty_Nakup = edit(QStringLiteral("EB_CisKarty_Nakup"), stock);
    stockForm->addRow(QStringLiteral("Množstvo:"), EB_CisKarty_Mnozstvo);
    stockForm->addRow(QStringLiteral("Cena obstarania:"), EB_CisKarty_Nakup);
    side->addWidget(unitPrice);
    side->addWidget(other);
    side->addWidget(stock);
    group->addWidget(sideColumn);

    auto *bottom = new QVBoxLayout(buttonColumn);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(new QLabel(QStringLiteral("Zdroj číselníka:"), GB_CisKarty));
    LB_CisKarty_ZdrojCiselnika = new QLabel(GB_CisKarty);
    LB_CisKarty_ZdrojCiselnika->setObjectName(QStringLiteral("LB_CisKarty_ZdrojCiselnika"));
    LB_CisKarty_ZdrojCiselnika->setWordWrap(true);
    // The Ignored horizontal policy lets a long source text wrap inside the fixed column instead
    // of widening it.
    LB_CisKarty_ZdrojCiselnika->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bottom->addWidget(LB_CisKarty_ZdrojCiselnika);
    BT_CisKarty_UlozKartu =
        pictureButton(QStringLiteral("BT_CisKarty_UlozKartu"), QStringLiteral("Uložiť kartu"), GB_CisKarty);
    BT_CisKarty_ZalozitSkladovuKartuVOberone =
        pictureButton(QStringLiteral("BT_CisKarty_ZalozitSkladovuKartuVOberone"),
                      QStringLiteral("Založiť skladovú kartu v Oberone"), GB_CisKarty);
    BT_CisKarty_ZalozitSkladovuKartuVOberone->setToolTip(
        QStringLiteral("Založí kartu ako novú skladovú kartu v Oberone predajne."));
    BT_CisKarty_Zavriet =
        pictureButton(QStringLiteral("BT_CisKarty_Zavriet"), QStringLiteral("Zavrieť"), GB_CisKarty);
    bottom->addWidget(BT_CisKarty_UlozKartu);
    bottom->addWidget(BT_CisKarty_ZalozitSkladovuKartuVOberone);
    bottom->addWidget(BT_CisKarty_Zavriet);
    bottom->addStretch();
    group->addWidget(buttonColumn);
    page->addWidget(GB_CisKarty, 1);
    page->addStretch();

    // The back button and Esc both emit the base class's backRequested; Close emits this page's
    // own closeRequested.
    connect(Image4, &QToolButton::clicked, this, &PageBase::backRequested);
    connect(BT_CisKarty_Zavriet, &QToolButton::clicked, this, &CardRegisterPage::closeRequested);
    connect(EB_Ean, &QLineEdit::returnPressed, this, &CardRegisterPage::EB_EanKeyPress);
    connect(BT_CisKarty_UlozKartu, &QToolButton::clicked, this,
            &CardRegisterPage::BT_CisKarty_UlozKartuClick);
    connect(BT_CisKarty_ZalozitSkladovuKartuVOberone, &QToolButton::clicked, this,
            &CardRegisterPage::BT_CisKarty_ZalozitSkladovuKartuVOberoneClick);
    // Enter in these seven fields saves the card, once a code was looked up.
    for (QLineEdit *box : {EB_CisKarty_Nazov, EB_CisKarty_Ean, EB_CisKarty_KodPolozky, EB_CisKarty_MJ,
                           EB_CisKarty_DPH, EB_CisKarty_Cena, EB_CisKarty_Mnozstvo}) {
        // EB_Ean still holds the looked-up code after a lookup, while resetPage clears it. After a
        // save, Enter in these fields does nothing until the next lookup.
        connect(box, &QLineEdit::returnPressed, this, [this] {
            if (!EB_Ean->text().isEmpty())
                BT_CisKarty_UlozKartuClick();
        });
    }
    // Shown only when a lookup finds a card.
    GB_CisKarty->hide();

    // Esc leaves the page as the back button does.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The shortcut fires only while the focus is inside this page, so Esc pressed on other pages
    // of the window does not trigger it.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &PageBase::backRequested);
}

QList<QWidget *> CardRegisterPage::tabCycle() const
{
    // The order Tab follows. Entries that are hidden, disabled or refuse tab focus are filtered
    // out when the order is used.
    return {EB_Ean,
            CHKBox_CisKarty_Inventura,
            EB_CisKarty_Nazov,
            EB_CisKarty_Ean,
            EB_CisKarty_KodPolozky,
            EB_CisKarty_MJ,
            EB_CisKarty_DPH,
            EB_CisKarty_Cena,
            EB_CisKarty_JC_MJ,
            EB_CisKarty_JC_Koeficient,
            EB_CisKarty_DodKod,
            EB_CisKarty_Hmotnost,
            EB_CisKarty_Mnozstvo,
            EB_CisKarty_Nakup,
            BT_CisKarty_UlozKartu,
            BT_CisKarty_ZalozitSkladovuKartuVOberone,
            BT_CisKarty_Zavriet};
}

bool CardRegisterPage::focusNextPrevChild(bool next)
{
    // Tab runs round the page's own controls and comes back to the scan box,
    // never into the other (hidden) pages of the window.
    QList<QWidget *> cycle;
    // For example, before a lookup the card group is hidden, so only the scan box and the check
    // box remain. The two code fields, disabled by enterForPartner, are always skipped.
    for (QWidget *w : tabCycle())
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            cycle << w;
    if (cycle.isEmpty())
        return PageBase::focusNextPrevChild(next);
    // When the focus is outside the cycle, indexOf returns -1 and the first control gets the
    // focus.
    const qsizetype at = cycle.indexOf(QApplication::focusWidget());
    const qsizetype n = cycle.size();
    // Adding n-1 steps back without going negative. With n=5: forward from index 4 gives
    // (4+1)%5=0, the scan box, and back from index 0 gives (0+4)%5=4.
    const qsizetype to = at < 0 ? 0 : (at + (next ? 1 : n - 1)) % n;
    QWidget *target = cycle.at(to);
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// The texts are returned exactly as they stand, with no trimming or checking; the service classes
// do the checks.
CardFields CardRegisterPage::fields() const
{
    CardFields f;
    f.nazov = EB_CisKarty_Nazov->text();
    f.ean = EB_CisKarty_Ean->text();
    f.kodPolozky = EB_CisKarty_KodPolozky->text();
    f.mj = EB_CisKarty_MJ->text();
    f.dph = EB_CisKarty_DPH->text();
    f.cena = EB_CisKarty_Cena->text();
    f.jcMj = EB_CisKarty_JC_MJ->text();
    f.jcKoeficient = EB_CisKarty_JC_Koeficient->text();
    f.dodKod = EB_CisKarty_DodKod->text();
    f.hmotnost = EB_CisKarty_Hmotnost->text();
    f.mnozstvo = EB_CisKarty_Mnozstvo->text();
    f.nakup = EB_CisKarty_Nakup->text();
    return f;
}

// Passing an empty CardFields clears every card field. Setting the DPH text also refreshes the
// rate note through its textChanged handler.
void CardRegisterPage::setFields(const CardFields &f)
{
    EB_CisKarty_Nazov->setText(f.nazov);
    EB_CisKarty_Ean->setText(f.ean);
    EB_CisKarty_KodPolozky->setText(f.kodPolozky);
    EB_CisKarty_MJ->setText(f.mj);
    EB_CisKarty_DPH->setText(f.dph);
    EB_CisKarty_Cena->setText(f.cena);
    EB_CisKarty_JC_MJ->setText(f.jcMj);
    EB_CisKarty_JC_Koeficient->setText(f.jcKoeficient);
    EB_CisKarty_DodKod->setText(f.dodKod);
    EB_CisKarty_Hmotnost->setText(f.hmotnost);
    EB_CisKarty_Mnozstvo->setText(f.mnozstvo);
    EB_CisKarty_Nakup->setText(f.nakup);
}

// Each call runs a fresh count query through a new CardSaving.
void CardRegisterPage::showCount()
{
    LB_CisKarty_PocetKariet->setText(QStringLiteral("Počet kariet: ") +
                                     QString::number(CardSaving(m_services).pocetKariet()));
}

// Clears the status line and disables the two code fields, so their values come only from a
// lookup. The partner line set here is passed to every later lookup.
void CardRegisterPage::enterForPartner(const QString &nazovLine)
{
    paintInputBlue(EB_Ean);
    EB_Ean->setEnabled(true);
    EB_Ean->clear();
    LB_NazovPartnera2->setText(nazovLine);
    showCount();
    LB_CisKarty_ZdrojCiselnika->clear();
    setFields({});
    GB_CisKarty->hide();
    EB_CisKarty_Ean->setEnabled(false);
    EB_CisKarty_KodPolozky->setEnabled(false);
    LB_CisKarty_Status->clear();
    EB_Ean->setFocus();
}

// Only a line edit in this page's window is selected, so focus in another window is left alone.
void CardRegisterPage::selectScanTarget()
{
    // The scanner types into whichever box has the focus: its whole text is
    // selected, so the next code replaces it instead of joining it.
    if (auto *box = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
        if (box->window() == window())
            box->selectAll();
}

void CardRegisterPage::setDefaultFocus()
{
    EB_Ean->setFocus();
}

// The status line and the count are left as they are, so a caller can write the save message after
// the reset.
void CardRegisterPage::resetPage()
{
    LB_CisKarty_ZdrojCiselnika->clear();
    setFields({});
    GB_CisKarty->hide();
    EB_Ean->clear();
    EB_Ean->setFocus();
}

// The old card and status are cleared before the lookup, so a failed lookup leaves nothing from
// the previous card. The lookup receives the partner line and the inventory check box.
void CardRegisterPage::EB_EanKeyPress()
{
    guarded([this] {
        if (EB_Ean->text().isEmpty())
            return;
        LB_CisKarty_ZdrojCiselnika->clear();
        LB_CisKarty_Status->clear();
        setFields({});
        const CardLookup::Result found = CardLookup(m_services)
                                             .EB_EanLookup(EB_Ean->text(), LB_NazovPartnera2->text(),
                                                           CHKBox_CisKarty_Inventura->isChecked());
        // The code is selected so the next scan replaces it.
        if (!found.najdene) {
            EB_Ean->setFocus();
            EB_Ean->selectAll();
            return;
        }
        GB_CisKarty->show();
        LB_CisKarty_ZdrojCiselnika->setText(found.source);
        setFields(found.fields);
        switch (found.focus) {
        case CardLookup::Focus::Quantity:
            EB_CisKarty_Mnozstvo->setFocus();
            break;
        case CardLookup::Focus::Price:
            EB_CisKarty_Cena->setFocus();
            break;
        case CardLookup::Focus::Name:
            EB_CisKarty_Nazov->setFocus();
            break;
        case CardLookup::Focus::None:
            break;
        }
        // Runs after the focus is chosen, so the text in the focused field is selected and a scan
        // replaces it.
        selectScanTarget();
    });
}

void CardRegisterPage::BT_CisKarty_UlozKartuClick()
{
    guarded([this] {
        CardSaving saving(m_services);
        // Read before saving, because resetPage clears the name field before the status line is
        // written.
        const QString nazov = EB_CisKarty_Nazov->text();
        switch (saving.UlozKartu(fields())) {
        case CardSaving::Outcome::Saved:
            showCount();
            resetPage();
            LB_CisKarty_Status->setText(QStringLiteral("Karta \"%1\" bola uložená do číselníka.").arg(nazov));
            break;
        // A barcode caught in the name or price resets the page, while missing fields keep
        // everything so the person can complete them.
        case CardSaving::Outcome::ScannedTwice:
            resetPage();
            break;
        case CardSaving::Outcome::MissingFields:
            break;
        }
    });
}

void CardRegisterPage::BT_CisKarty_ZalozitSkladovuKartuVOberoneClick()
{
    guarded([this] {
        // A copy, because the creation completes the fields in place (a price of "0", the barcode
        // between bars) and the page then shows exactly what was sent.
        CardFields completed = fields();
        OberonCardCreation::Outcome outcome = OberonCardCreation::Outcome::NotConnected;
        try {
            outcome = OberonCardCreation(m_services).ZalozitSkladovuKartuVOberone(completed);
        } catch (...) {
            setFields(completed);
            throw;
        }
        setFields(completed);
        // NotConnected and Refused keep the completed fields on the page; only Done resets it.
        if (outcome != OberonCardCreation::Outcome::Done)
            return;
        // The count line is refreshed before the reset, as after a save.
        showCount();
        resetPage();
    });
}

} // namespace zef
