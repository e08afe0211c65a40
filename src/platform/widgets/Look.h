#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QString>

class QAbstractButton;
class QToolButton;

namespace zef {

// The house look of every page and dialog: colours, fonts, pictures and the
// few kinds of controls the pages share.
namespace look {

inline const QColor kBlue(0x1F, 0x5F, 0xA8);
inline const QColor kBlueLight(0x2A, 0x78, 0xC9);
// RGBToColor(210, 232, 251): the input boxes, the program's own dialogs and
// progress windows.
inline const QColor kInputBlue(210, 232, 251);
inline const QColor kText(0x1B, 0x2B, 0x3A);
inline const QColor kMuted(0x5F, 0x6B, 0x7A);
inline const QColor kPanel(0xF3, 0xF8, 0xFD);
inline const QColor kPanelBorder(0xD6, 0xE2, 0xF0);
inline const QColor kToolTipBackground(0xFF, 0xFF, 0xE1);

// The one tooltip look of the program (set once, by the main window).
void applyToolTipLook();

// Enter on the focused button clicks it, as Space does.
void clickOnEnter(QAbstractButton *button);

// Tahoma at a pixel size (Qt falls back where Tahoma is not installed).
QFont tahoma(int pixelSize, bool bold);

// Makes sure the pictures (":/app/images/...", ":/order/icons/...") are
// registered: the library that holds them is static.
void initPictures();

// A borderless modal dialog on the light-blue background.
void makeLightBlueDialog(QWidget *dialog);

// A picture of the application's resources rendered sharp at the given size.
QPixmap picture(const QString &name, const QSize &size);

// A large picture button: icon above its caption, in a rounded tile.
QToolButton *tileButton(const QString &objectName, const QString &icon, const QString &caption,
                        const QString &hint, QWidget *parent);

// Sets a one-line label's text in the largest font, from the label's own
// size down to a readable smallest, in which it fits the label's width: a
// line of amounts is never cut at its end.
void setFittingText(QLabel *label, const QString &text);

// The round back arrow of the pages.
QToolButton *backButton(const QString &objectName, const QString &hint, QWidget *parent);

// The silver bold version label of the pages.
QLabel *versionLabel(const QString &objectName, QWidget *parent);

} // namespace look

// A picture or link that reacts to a click (logos, link labels, banners).
// Tab reaches it and Enter or Space opens it, as a click does.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickableLabel(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};

} // namespace zef
