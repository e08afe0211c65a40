#include "import/widgets/TFormObjImport.h"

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
    setStyleSheet(QStringLiteral("QDialog#FormObjImport { background: #808080; }"
                                 "QFrame#Panel { background: rgb(210, 232, 251); }"));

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

    Nadpis1->setText(importTitle1());
    Nadpis2->setText(importTitle2());
    for (QWidget *w : {static_cast<QWidget *>(Nadpis1), static_cast<QWidget *>(Nadpis2),
                       static_cast<QWidget *>(Label1), static_cast<QWidget *>(Label2),
                       static_cast<QWidget *>(Label3), static_cast<QWidget *>(ProgressBar1)})
        layout->addWidget(w);
}

void TFormObjImport::centreOnScreen()
{
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    move(area.center() - rect().center());
}

void TFormObjImport::showWindow()
{
    centreOnScreen();
    show();
}

void TFormObjImport::closeWindow()
{
    hide();
}

void TFormObjImport::setNadpis1(const QString &text)
{
    Nadpis1->setText(text);
}
void TFormObjImport::setNadpis2(const QString &text)
{
    Nadpis2->setText(text);
}
void TFormObjImport::setLabel1(const QString &text)
{
    Label1->setText(text);
}
void TFormObjImport::setLabel2(const QString &text)
{
    Label2->setText(text);
}
void TFormObjImport::setLabel3(const QString &text)
{
    Label3->setText(text);
}

void TFormObjImport::setRange(int minimum, int maximum)
{
    ProgressBar1->setRange(minimum, std::max(minimum, maximum));
}

void TFormObjImport::setPosition(int value)
{
    ProgressBar1->setValue(value);
}

void TFormObjImport::start(const QString &caption, int maximum)
{
    Label1->setText(caption);
    Label2->clear();
    Label3->clear();
    setRange(1, maximum);
    ProgressBar1->setValue(1);
    showWindow();
}

void TFormObjImport::step(int value, const QString &text)
{
    Label2->setText(text);
    ProgressBar1->setValue(value);
}

void TFormObjImport::finish()
{
    closeWindow();
}

} // namespace zef
