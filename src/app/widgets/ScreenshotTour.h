#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace zef {

class TForm1;

// A developer's aid: once the start-up sequence has run, photographs the
// start page and (for an identified partner) the order page with its goods
// chooser, note dialog, a save dialog and an import dry run's summary, then
// the calculation, overview and card-register pages (the last with a card
// shown) into a folder as PNG files, then closes the window.
class ScreenshotTour : public QObject {
    Q_OBJECT
public:
    ScreenshotTour(TForm1 &window, QString folder);

private:
    void startPage();
    void orderPage();
    void calculationPage();
    void overviewPage();
    void cardRegisterPage();
    void dryRunSummary();
    // Photographs the modal dialog the next call opens, then leaves it.
    void whenModal(const QString &name, const std::function<void(QWidget *)> &leave);
    void save(const QString &name);

    TForm1 &m_window;
    QString m_folder;
};

} // namespace zef
