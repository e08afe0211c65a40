/*
 * A modal dialog for retyping one order item's quantity. showFor fills in the name and quantity,
 * stores the caller's apply callback for the duration of exec, and clears it afterwards. The
 * quantity box takes digits only. Enter closes the dialog only when the length check and the
 * callback both succeed; the OK picture closes it unless the callback fails.
 */
#include "order/widgets/TFormInfoOTovare.h"

#include "order/OrderEntry.h"
#include "order/widgets/QuantityKeys.h"
#include "platform/Dialogs.h"
#include "platform/widgets/Look.h"
#include "platform/widgets/PictureButton.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>

namespace zef {

TFormInfoOTovare::TFormInfoOTovare(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormInfoOTovare"));
    look::makeLightBlueDialog(this);
    setFixedSize(500, 300);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setGeometry(10, 10, 480, 280);
    panel->setStyleSheet(QStringLiteral("#Panel1 { background: white; }"));

    EB_NazovTovaru = new QLineEdit(panel);
    EB_NazovTovaru->setObjectName(QStringLiteral("EB_NazovTovaru"));
    EB_NazovTovaru->setGeometry(10, 30, 460, 34);
    EB_NazovTovaru->setEnabled(false);
    EB_NazovTovaru->setAlignment(Qt::AlignCenter);
    EB_NazovTovaru->setFont(look::tahoma(19, true));
    EB_NazovTovaru->setFrame(false);

    EB_Pocet = new QLineEdit(panel);
    EB_Pocet->setObjectName(QStringLiteral("EB_Pocet"));
    EB_Pocet->setGeometry(140, 95, 200, 56);
    EB_Pocet->setAlignment(Qt::AlignCenter);
    EB_Pocet->setFont(look::tahoma(35, true));
    EB_Pocet->setFrame(false);
    EB_Pocet->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #7a8fa6; background: %1; }")
                                .arg(look::kInputBlue.name()));
    EB_Pocet->installEventFilter(this);
    refuseNonDigitPaste(EB_Pocet);

    BT_IMG_Ok = new PictureButton(QStringLiteral(":/order/icons/ok.svg"), QSize(64, 64), panel);
    BT_IMG_Ok->setObjectName(QStringLiteral("BT_IMG_Ok"));
    BT_IMG_Ok->move(205, 185);
    connect(BT_IMG_Ok, &QToolButton::clicked, this, [this] { BT_IMG_OkClick(); });
}

void TFormInfoOTovare::showFor(const QString &nazov, const QString &pocet, const QString &kodId, Apply apply)
{
    EB_NazovTovaru->setText(nazov);
    EB_Pocet->setText(pocet);
    tovar = kodId;
    m_apply = std::move(apply);
    // Centred on the primary screen's free area; with no screen, it stays where it was.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    exec();
    // Releases the callback, and anything it captured, once the dialog closes.
    m_apply = {};
}

void TFormInfoOTovare::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Selecting the prefilled quantity lets the first digit typed replace it.
    EB_Pocet->setFocus();
    EB_Pocet->selectAll();
}

bool TFormInfoOTovare::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EB_Pocet && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Esc closes without applying anything.
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // An empty box makes Enter do nothing, and any outcome but Applied keeps the dialog
            // open; the key is consumed either way.
            if (!EB_Pocet->text().isEmpty() && VypocetPlusAktualizaciaMnozstva() == Outcome::Applied)
                accept();
            return true;
        }
        // Non-digit characters are swallowed here; the validator covers pasted text.
        if (isRefusedQuantityKey(key))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

TFormInfoOTovare::Outcome TFormInfoOTovare::VypocetPlusAktualizaciaMnozstva()
{
    if (OrderEntry::isQuantityTooLong(EB_Pocet->text())) {
        const QString text = OrderEntry::correctQuantityMessage();
        // The message is shown only through m_dialogs, when one is set.
        if (m_dialogs)
            m_dialogs->inform(text);
        EB_Pocet->setFocus();
        EB_Pocet->selectAll();
        return Outcome::TooLong;
    }
    // With no callback set, the quantity counts as applied and nothing changes.
    if (m_apply && !m_apply(tovar, EB_Pocet->text())) {
        // Kept open for a correction (a failure, or No to the typo guard).
        EB_Pocet->setFocus();
        EB_Pocet->selectAll();
        return Outcome::Failed;
    }
    return Outcome::Applied;
}

void TFormInfoOTovare::BT_IMG_OkClick()
{
    // The OK picture closes the dialog after the check; only a failed
    // change keeps it open, so the quantity can be corrected.
    if (VypocetPlusAktualizaciaMnozstva() != Outcome::Failed)
        accept();
}

} // namespace zef
