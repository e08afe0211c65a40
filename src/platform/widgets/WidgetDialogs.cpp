#include "platform/widgets/WidgetDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace zef {

namespace {

// A message box is only as wide as its text: a short message would cut the
// title. A spacer under the text keeps the box wide enough for the title.
void widenForTitle(QMessageBox &box)
{
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(WidgetDialogs::titleWidth(box.windowTitle()), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

WidgetDialogs::WidgetDialogs(QWidget *parent) : m_parent(parent)
{
}

void WidgetDialogs::setParent(QWidget *parent)
{
    m_parent = parent;
}

void WidgetDialogs::inform(const QString &text)
{
    QMessageBox box(QMessageBox::Information, QApplication::applicationName(), text, QMessageBox::Ok,
                    m_parent);
    widenForTitle(box);
    box.exec();
}

void WidgetDialogs::error(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok, m_parent);
    widenForTitle(box);
    box.exec();
}

bool WidgetDialogs::confirm(const QString &text)
{
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text, QMessageBox::NoButton,
                    m_parent);
    QPushButton *yes = box.addButton(QStringLiteral("Áno"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("Nie"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    widenForTitle(box);
    box.exec();
    return box.clickedButton() == yes;
}

int WidgetDialogs::choose(const QString &text, const QStringList &buttons)
{
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text, QMessageBox::NoButton,
                    m_parent);
    QList<QPushButton *> pushButtons;
    for (const QString &caption : buttons)
        pushButtons << box.addButton(caption, QMessageBox::ActionRole);
    if (!pushButtons.isEmpty()) {
        // The last button is the cautious one (No), as in every question.
        box.setDefaultButton(pushButtons.last());
        box.setEscapeButton(pushButtons.last());
    }
    widenForTitle(box);
    box.exec();
    return int(pushButtons.indexOf(qobject_cast<QPushButton *>(box.clickedButton())));
}

QString WidgetDialogs::inputBox(const QString &title, const QString &prompt, const QString &defaultText)
{
    QInputDialog dialog(m_parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Zrušiť"));
    // The title bar shows the title and the program's name: the box is made
    // wide enough for both, so neither is cut.
    dialog.setMinimumWidth(titleWidth(title));
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : defaultText;
}

QString WidgetDialogs::openFileName(const QString &title, const QString &filter)
{
    return QFileDialog::getOpenFileName(m_parent, title, QString(), qtFilter(filter));
}

QString WidgetDialogs::saveFileName(const QString &title, const QString &filter, const QString &suggestedName)
{
    return QFileDialog::getSaveFileName(m_parent, title, suggestedName, qtFilter(filter));
}

QString WidgetDialogs::saveFileNameIn(const QString &title, const QString &folder,
                                      const QString &suggestedName, bool askOverwrite)
{
    const QString start = folder.isEmpty() ? suggestedName : QDir(folder).filePath(suggestedName);
    return QFileDialog::getSaveFileName(m_parent, title, start, QString(), nullptr,
                                        askOverwrite ? QFileDialog::Options()
                                                     : QFileDialog::DontConfirmOverwrite);
}

int WidgetDialogs::titleWidth(const QString &title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    // Where the desktop adds the program's display name, it stands beside the title.
    const QString displayName = QGuiApplication::applicationDisplayName();
    const QString shown = displayName == title ? title : title + QStringLiteral(" — ") + displayName;
    // Room for the window's icon and its buttons beside the text.
    return QFontMetrics(font).horizontalAdvance(shown) * 5 / 4 + 160;
}

void WidgetDialogs::processEvents()
{
    QApplication::processEvents();
}

QString WidgetDialogs::qtFilter(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        result << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(u';', u' ') + u')';
    return result.isEmpty() ? filter : result.join(QStringLiteral(";;"));
}

} // namespace zef
