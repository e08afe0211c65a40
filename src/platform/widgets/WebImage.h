#pragma once

#include <QLabel>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace zef {

// A picture control that shows the picture at an https address: the picture
// arrives in the background, so the window never waits on the network. A
// picture that cannot be downloaded leaves the control empty.
class WebImage : public QLabel {
    Q_OBJECT
public:
    explicit WebImage(QWidget *parent = nullptr);

    // Starts the download of the picture (an empty address clears it).
    void setPictureUrl(const QUrl &url);
    const QUrl &pictureUrl() const { return m_url; }
    bool isLoading() const { return !m_reply.isNull(); }

signals:
    // After every finished download: ok when the picture is shown.
    void pictureLoaded(bool ok);

private:
    void downloaded(QNetworkReply *reply);

    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    QUrl m_url;
};

} // namespace zef
