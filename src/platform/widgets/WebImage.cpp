/*
 * Downloads a picture in the background and shows it centred at its own size. A new address aborts
 * the running download, whose reply then signals nothing. An empty or invalid address reports
 * failure at once.
 */
#include "platform/widgets/WebImage.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace zef {

namespace {
// Fifteen seconds without data ends the transfer with an error, which leaves the control empty.
constexpr int kDownloadTimeoutMs = 15000;
}

WebImage::WebImage(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setScaledContents(false);
}

void WebImage::setPictureUrl(const QUrl &url)
{
    if (m_reply) {
        // Disconnected before the abort, which emits finished and would otherwise report an
        // outdated picture.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    m_url = url;
    clear();
    if (url.isEmpty() || !url.isValid()) {
        emit pictureLoaded(false);
        return;
    }
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    request.setTransferTimeout(kDownloadTimeoutMs);
    // Redirects are followed, except from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_reply = m_network->get(request);
    QNetworkReply *reply = m_reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { downloaded(reply); });
}

void WebImage::downloaded(QNetworkReply *reply)
{
    reply->deleteLater();
    // Only the current download may change the picture.
    if (reply != m_reply)
        return;
    m_reply.clear();
    QPixmap pixmap;
    // A network error and bytes that are no picture both leave the control cleared.
    const bool ok = reply->error() == QNetworkReply::NoError && pixmap.loadFromData(reply->readAll());
    if (ok)
        setPixmap(pixmap);
    else
        clear();
    emit pictureLoaded(ok);
}

} // namespace zef
