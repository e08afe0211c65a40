/*
 * Builds the shared look: tooltip and dialog colours, fonts, pictures read from the compiled-in
 * resources, and ready-made tile, back and version widgets. Every picture path goes through
 * resourcePath(), which registers the resources once before anything under ":/app/images/" is
 * read. Keyboard use is added in two ways: an event filter owned by each tile button turns Enter
 * into an animated click, and ClickableLabel emits clicked() on a plain Enter or Space, or on a
 * left press and release inside it.
 */
#include "platform/widgets/Look.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QToolButton>
#include <QToolTip>

// Resources of a static library are registered by hand by the program that
// links it.
static void registerPictures()
{
    // Kept at file scope, outside the namespaces, because Q_INIT_RESOURCE cannot be used inside
    // one.
    Q_INIT_RESOURCE(look);
}

namespace zef::look {

namespace {

QString resourcePath(const QString &name)
{
    // Registers first, so picture() works even when no caller has run initPictures().
    initPictures();
    return QStringLiteral(":/app/images/") + name;
}

// Enter on a focused picture button clicks it, as Space does: the person
// who walks the page with Tab expects Enter to act.
class EnterClicks : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Only an enabled button consumes the key; for a disabled one, Enter goes on to
                // normal handling.
                if (auto *button = qobject_cast<QAbstractButton *>(watched); button && button->isEnabled()) {
                    button->animateClick();
                    return true;
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void applyToolTipLook()
{
    // One tooltip for the whole program: dark text on pale yellow, in the
    // program's font, whatever the page around it looks like.
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipBase, kToolTipBackground);
    palette.setColor(QPalette::ToolTipText, kText);
    palette.setColor(QPalette::Window, kToolTipBackground);
    palette.setColor(QPalette::WindowText, kText);
    QToolTip::setPalette(palette);
    QToolTip::setFont(tahoma(12, false));
}

void clickOnEnter(QAbstractButton *button)
{
    // The filter is the button's child, so it is deleted with the button.
    button->installEventFilter(new EnterClicks(button));
}

void initPictures()
{
    // A function-local static runs registerPictures() on the first call only, and C++ makes that
    // first run happen once even when several threads call at the same time.
    static const bool registered = (registerPictures(), true);
    Q_UNUSED(registered);
}

QFont tahoma(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void makeLightBlueDialog(QWidget *dialog)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    dialog->setWindowModality(Qt::ApplicationModal);
    QPalette palette = dialog->palette();
    palette.setColor(QPalette::Window, kInputBlue);
    dialog->setPalette(palette);
    dialog->setAutoFillBackground(true);
}

QPixmap picture(const QString &name, const QSize &size)
{
    QImageReader reader(resourcePath(name));
    const QSize natural = reader.size();
    if (natural.isValid())
        reader.setScaledSize(natural.scaled(size, Qt::KeepAspectRatio));
    return QPixmap::fromImage(reader.read());
}

QToolButton *tileButton(const QString &objectName, const QString &icon, const QString &caption,
                        const QString &hint, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setToolTip(hint);
    button->setIcon(QIcon(picture(icon, QSize(72, 72))));
    button->setIconSize(QSize(72, 72));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setCursor(Qt::PointingHandCursor);
    // Tab focus only, so a mouse click does not leave the focus frame on the tile.
    button->setFocusPolicy(Qt::TabFocus);
    button->setStyleSheet(QStringLiteral(
        "QToolButton { background: #F5F8FC; border: 1px solid #D6E2F0; border-radius: 12px;"
        " color: #1B2B3A; font-size: 14px; font-weight: bold; padding-top: 16px; padding-bottom: 10px; }"
        "QToolButton:hover { background: #E8F1FB; border-color: #8DB3DD; }"
        "QToolButton:pressed { background: #D2E8FB; }"
        "QToolButton:focus { border: 2px solid #1F5FA8; }"));
    clickOnEnter(button);
    return button;
}

void setFittingText(QLabel *label, const QString &text)
{
    constexpr int kSmallestPixelSize = 8;
    // The label's own size is remembered the first time, so a long line
    // shrinks the font and a short one later gets it back.
    const char *const kFullSize = "zefFullPixelSize";
    QFont font = label->font();
    if (!label->property(kFullSize).isValid()) {
        // A font set in points reports a pixel size of -1, so the size actually rendered is taken
        // from QFontInfo instead.
        const int full = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
        label->setProperty(kFullSize, full);
    }
    int size = label->property(kFullSize).toInt();
    font.setPixelSize(size);
    // Shrinks one pixel at a time and stops at the first size that fits. It never goes below 8 px,
    // so at that size a very long line may still overflow.
    while (size > kSmallestPixelSize && QFontMetrics(font).horizontalAdvance(text) > label->width()) {
        font.setPixelSize(--size);
    }
    label->setFont(font);
    label->setText(text);
}

QToolButton *backButton(const QString &objectName, const QString &hint, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setToolTip(hint);
    button->setIcon(QIcon(picture(QStringLiteral("navrat.svg"), QSize(44, 44))));
    button->setIconSize(QSize(44, 44));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    return button;
}

QLabel *versionLabel(const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setStyleSheet(QStringLiteral("color: silver; font-weight: bold;"));
    return label;
}

} // namespace zef::look

namespace zef {

ClickableLabel::ClickableLabel(QWidget *parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void ClickableLabel::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Enter or Space with any modifier held goes to QLabel, so shortcuts on those keys still reach
    // their handlers.
    const bool plain = !(event->modifiers() &
                         (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

void ClickableLabel::mousePressEvent(QMouseEvent *event)
{
    // A press of any other button clears the flag, so a right press followed by a left release is
    // not a click.
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A click needs both the left press and the release inside the label; dragging out before
    // releasing cancels it.
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    // The base handler runs first, and nothing touches the label after the signal is emitted.
    if (click)
        emit clicked();
}

} // namespace zef
