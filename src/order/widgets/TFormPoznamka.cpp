/*
 * A modal, round-cornered dialog that asks for an optional note to the order. askNote centres and
 * shows it, then returns PoznamkaKObj. That value is emptied on every showing and filled from the
 * memo only by the OK picture, so Esc, or closing any other way, returns an empty note. The memo
 * refuses quote keys, and it is held to MaxLength both by refusing printable keys when it is full
 * and by cutting off excess text.
 */
#include "order/widgets/TFormPoznamka.h"

#include "platform/widgets/Look.h"
#include "platform/widgets/PictureButton.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QRegion>
#include <QScreen>

namespace zef {

TFormPoznamka::TFormPoznamka(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormPoznamka"));
    look::makeLightBlueDialog(this);
    setFixedSize(516, 292);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setGeometry(16, 16, 484, 260);
    panel->setStyleSheet(QStringLiteral("#Panel1 { background: white; border-radius: 12px; }"));

    LB_Popis = new QLabel(QStringLiteral("Ak máte doplňujúce informácie k objednávke, zadajte ich prosím..."),
                          panel);
    LB_Popis->setObjectName(QStringLiteral("LB_Popis"));
    LB_Popis->setFont(look::tahoma(12, true));
    LB_Popis->setGeometry(14, 8, 456, 30);
    LB_Popis->setWordWrap(true); // the whole sentence, whatever the font in use

    MemoPoznamka = new QPlainTextEdit(panel);
    MemoPoznamka->setObjectName(QStringLiteral("MemoPoznamka"));
    MemoPoznamka->setGeometry(14, 42, 456, 140);
    MemoPoznamka->setFont(look::tahoma(13, false));
    MemoPoznamka->installEventFilter(this);
    // At most 250 characters, also when text is pasted.
    connect(MemoPoznamka, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = MemoPoznamka->toPlainText();
        // Truncating calls setPlainText, which emits textChanged again, but the text is then
        // exactly MaxLength long, so this branch does not run a second time.
        if (text.size() > MaxLength) {
            QTextCursor cursor = MemoPoznamka->textCursor();
            MemoPoznamka->setPlainText(text.left(MaxLength));
            // Puts the caret at the end of the kept text.
            cursor.setPosition(MaxLength);
            MemoPoznamka->setTextCursor(cursor);
        }
    });

    LB_Esc = new QLabel(QStringLiteral("Esc – odoslať bez poznámky"), panel);
    LB_Esc->setObjectName(QStringLiteral("LB_Esc"));
    LB_Esc->setFont(look::tahoma(12, false));
    LB_Esc->setStyleSheet(QStringLiteral("#LB_Esc { color: #5F6B7A; }"));
    LB_Esc->setGeometry(14, 226, 190, 22);

    BT_IMG_Ok = new PictureButton(QStringLiteral(":/order/icons/ok.svg"), QSize(56, 56), panel);
    BT_IMG_Ok->setObjectName(QStringLiteral("BT_IMG_Ok"));
    BT_IMG_Ok->move(210, 192);
    connect(BT_IMG_Ok, &QToolButton::clicked, this, [this] { BT_IMG_OkClick(); });
}

QString TFormPoznamka::askNote()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    exec();
    return PoznamkaKObj;
}

void TFormPoznamka::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Clearing on each showing keeps an earlier order's note from being returned again.
    PoznamkaKObj.clear();
    MemoPoznamka->clear();
    MemoPoznamka->setFocus();
}

void TFormPoznamka::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Rounded corners: a rounded rectangle over the client area, 40 x 40 corner ellipses.
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 20, 20);
    // The window is clipped to the polygon of that rounded rectangle, rebuilt on every resize.
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

bool TFormPoznamka::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == MemoPoznamka && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            // Both are cleared so askNote returns an empty string after Esc.
            PoznamkaKObj.clear();
            MemoPoznamka->clear();
            reject();
            return true;
        }
        // Typed double and single quote keys are swallowed.
        if (key->text() == QLatin1String("\"") || key->text() == QLatin1String("'"))
            return true;
        // When the memo is full, a printable key is refused unless a selection is active, since
        // the key would replace that selection.
        if (!key->text().isEmpty() && key->text().at(0).isPrint() &&
            MemoPoznamka->toPlainText().size() >= MaxLength && !MemoPoznamka->textCursor().hasSelection())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormPoznamka::BT_IMG_OkClick()
{
    // Only this path stores the memo's text as the note.
    PoznamkaKObj = MemoPoznamka->toPlainText();
    accept();
}

} // namespace zef
