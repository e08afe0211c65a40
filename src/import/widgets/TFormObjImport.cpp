/*
 * Builds the borderless, modeless progress dialog and drives it through the Feedback calls: begin
 * centres and shows it, setTitle and setStatus fill the five labels, setRange and step move the
 * bar, and end hides it. Because the work runs on the same thread, step also processes pending
 * events so the window repaints and takes clicks.
 */
#include "import/widgets/TFormObjImport.h"

#include "platform/widgets/Look.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace zef {

namespace {

QLabel *line(const QString &objectName, QWidget *parent, bool bold = false)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.15);
        label->setFont(font);
    }
    return label;
}

} // namespace

TFormObjImport::TFormObjImport(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormObjImport"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(false);
    setFixedSize(500, 200);
    // The grey dialog background shows only through the 2-pixel outer margin, which frames the
    // blue panel.
    setStyleSheet(QStringLiteral("QDialog#FormObjImport { background: #808080; }"
                                 "QFrame#Panel { background: %1; }")
                      .arg(look::kInputBlue.name()));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel"));
    outer->addWidget(panel);

    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(16, 12, 16, 14);
    layout->setSpacing(4);
    Nadpis1 = line(QStringLiteral("Nadpis1"), panel, true);
    Nadpis2 = line(QStringLiteral("Nadpis2"), panel);
    Label1 = line(QStringLiteral("Label1"), panel);
    Label2 = line(QStringLiteral("Label2"), panel);
    Label3 = line(QStringLiteral("Label3"), panel);
    ProgressBar1 = new QProgressBar(panel);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(1, 1);

    setTitle(QStringLiteral("Hromadné objednávanie tovaru - Import objednávky"),
             QStringLiteral("Prosím čakajte..."));
    for (QWidget *w : {static_cast<QWidget *>(Nadpis1), static_cast<QWidget *>(Nadpis2),
                       static_cast<QWidget *>(Label1), static_cast<QWidget *>(Label2),
                       static_cast<QWidget *>(Label3), static_cast<QWidget *>(ProgressBar1)})
        layout->addWidget(w);
}

void TFormObjImport::centreOnScreen()
{
    // The window centres on its parent's screen, else on the primary screen; with no screen at all
    // it stays where it is.
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The window's centre is moved onto the centre of the screen's available area, which leaves
    // out task bars.
    move(area.center() - rect().center());
}

void TFormObjImport::begin()
{
    centreOnScreen();
    show();
}

void TFormObjImport::end()
{
    hide();
}

void TFormObjImport::setTitle(const QString &title, const QString &subtitle)
{
    Nadpis1->setText(title);
    Nadpis2->setText(subtitle);
}

void TFormObjImport::setStatus(int line, const QString &text)
{
    if (QLabel *label = line == 0 ? Label1 : line == 1 ? Label2 : line == 2 ? Label3 : nullptr)
        label->setText(text);
}

void TFormObjImport::setRange(int minimum, int maximum)
{
    // A maximum below the minimum is raised to it; for example, setRange(5, 2) gives a range of 5
    // to 5.
    ProgressBar1->setRange(minimum, std::max(minimum, maximum));
}

void TFormObjImport::step(int position)
{
    ProgressBar1->setValue(position);
    // The window stays painted and a click on it arrives while the work runs.
    QCoreApplication::processEvents();
}

} // namespace zef
