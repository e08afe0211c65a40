#include "platform/widgets/WidgetDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>

#include <algorithm>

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

// Qt's own file dialog (where the desktop has no native one) writes sizes
// and dates in the form of the process's system locale, which on a machine
// set up in English gives "76 bytes" and "13 Dec": they are written in the
// program's regional form instead, as every other number it shows.
class RegionalFileList : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QLocale regional;
        switch (index.column()) {
        case 1: // size
            return files->isDir(source) ? QString()
                                        : regional.formattedDataSize(files->size(source), 2,
                                                                     QLocale::DataSizeTraditionalFormat);
        case 3: // last modified
            return regional.toString(files->lastModified(source), QLocale::ShortFormat);
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }
};

QString runFileDialog(QFileDialog &dialog)
{
    dialog.setProxyModel(new RegionalFileList(&dialog));
    // The size, type and date columns as wide as what they hold, the name
    // taking the rest: nothing of them is cut.
    if (auto *view = dialog.findChild<QTreeView *>()) {
        QHeaderView *header = view->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        dialog.resize(std::max(dialog.width(), 780), std::max(dialog.height(), 440));
    }
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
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
    QFileDialog dialog(m_parent, title, QString(), qtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return runFileDialog(dialog);
}

QString WidgetDialogs::saveFileName(const QString &title, const QString &filter, const QString &suggestedName)
{
    QFileDialog dialog(m_parent, title, suggestedName, qtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    return runFileDialog(dialog);
}

QString WidgetDialogs::saveFileNameIn(const QString &title, const QString &folder,
                                      const QString &suggestedName, bool askOverwrite)
{
    const QString start = folder.isEmpty() ? suggestedName : QDir(folder).filePath(suggestedName);
    QFileDialog dialog(m_parent, title, start);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !askOverwrite);
    return runFileDialog(dialog);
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
