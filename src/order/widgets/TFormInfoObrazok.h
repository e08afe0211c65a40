#pragma once

#include <QDialog>
#include <QUrl>

namespace zef {

class WebImage;

// The goods picture: downloads the picture while the window shows, so the
// program never waits on the network; Esc or a click closes it.
class TFormInfoObrazok : public QDialog {
    Q_OBJECT
public:
    explicit TFormInfoObrazok(QWidget *parent = nullptr);

    // Starts the download and shows the window modally.
    void showPicture(const QUrl &url);
    // Starts the download only (the window shows it when it arrives).
    void load(const QUrl &url);
    const QUrl &pictureUrl() const;

    WebImage *WebImage1 = nullptr;

signals:
    void pictureLoaded(bool ok);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace zef
