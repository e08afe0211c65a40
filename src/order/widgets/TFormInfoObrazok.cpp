#include "order/widgets/TFormInfoObrazok.h"

#include "order/widgets/OrderLook.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPixmap>
#include <QScreen>

namespace zef {

TFormInfoObrazok::TFormInfoObrazok(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormInfoObrazok"));
    orderlook::makeLightBlueDialog(this);
    setFixedSize(420, 420);
    WebImage1 = new QLabel(this);
    WebImage1->setObjectName(QStringLiteral("WebImage1"));
    WebImage1->setGeometry(10, 10, 400, 400);
    WebImage1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    WebImage1->setScaledContents(false);
    WebImage1->installEventFilter(this);
    m_network = new QNetworkAccessManager(this);
    connect(m_network, &QNetworkAccessManager::finished, this, &TFormInfoObrazok::downloaded);
}

void TFormInfoObrazok::load(const QUrl &url)
{
    if (m_reply)
        m_reply->abort();
    m_url = url;
    WebImage1->clear();
    if (!url.isValid() || url.isEmpty()) {
        emit pictureLoaded(false);
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(15000);
    m_reply = m_network->get(request);
}

void TFormInfoObrazok::showPicture(const QUrl &url)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The picture arrives while the window is up; the window answers Esc
    // and clicks meanwhile.
    load(url);
    exec();
    if (m_reply)
        m_reply->abort();
}

void TFormInfoObrazok::downloaded(QNetworkReply *reply)
{
    reply->deleteLater();
    if (reply != m_reply)
        return; // an earlier picture, no longer wanted
    m_reply = nullptr;
    QPixmap picture;
    const bool ok = reply->error() == QNetworkReply::NoError && picture.loadFromData(reply->readAll());
    // A missing or unreachable picture leaves the area empty.
    if (ok)
        WebImage1->setPixmap(picture);
    else
        WebImage1->clear();
    emit pictureLoaded(ok);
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
