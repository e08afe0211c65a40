#include "order/widgets/TFormInfoObrazok.h"

#include "platform/widgets/Look.h"
#include "platform/widgets/WebImage.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

namespace zef {

TFormInfoObrazok::TFormInfoObrazok(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormInfoObrazok"));
    look::makeLightBlueDialog(this);
    setFixedSize(420, 420);
    WebImage1 = new WebImage(this);
    WebImage1->setObjectName(QStringLiteral("WebImage1"));
    WebImage1->setGeometry(10, 10, 400, 400);
    WebImage1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    WebImage1->installEventFilter(this);
    // A missing or unreachable picture leaves the area empty.
    connect(WebImage1, &WebImage::pictureLoaded, this, &TFormInfoObrazok::pictureLoaded);
}

void TFormInfoObrazok::load(const QUrl &url)
{
    WebImage1->setPictureUrl(url);
}

const QUrl &TFormInfoObrazok::pictureUrl() const
{
    return WebImage1->pictureUrl();
}

void TFormInfoObrazok::showPicture(const QUrl &url)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The picture arrives while the window is up; the window answers Esc
    // and clicks meanwhile.
    load(url);
    exec();
    WebImage1->setPictureUrl(QUrl()); // a download still under way is no longer wanted
}

bool TFormInfoObrazok::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == WebImage1 && event->type() == QEvent::MouseButtonPress) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zef
