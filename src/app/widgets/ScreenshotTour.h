#pragma once

#include <QObject>
#include <QString>

namespace zef {

class TForm1;

// A developer's aid: once the start-up sequence has run, photographs the
// start page and (for an identified partner) the order, calculation,
// overview and card-register pages (the last with a card shown) into a folder
// as PNG files, then closes the window.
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
    void save(const QString &name);

    TForm1 &m_window;
    QString m_folder;
};

} // namespace zef
