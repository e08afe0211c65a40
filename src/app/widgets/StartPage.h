#pragma once

#include "platform/widgets/PageBase.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace zef {

class ClickableLabel;
class WebImage;

// Page index 0 "1.Uvod": the four picture buttons, the logos and links, the
// web banners, the footer, and the chain-administration controls of the
// retail chain's central account.
class StartPage : public PageBase {
    Q_OBJECT
public:
    explicit StartPage(QWidget *parent = nullptr);

    // The six controls of the flyer and season workbooks (hidden for every
    // partner but the chain's central account).
    void setChainAdministrationVisible(bool visible);
    QList<QWidget *> chainAdministrationControls() const;
    // The order tile takes the focus, so the page shows where Enter acts.
    void setDefaultFocus() override;

signals:
    // A scanner's first digit arrived on the page: the code is meant for the
    // order page's goods box.
    void scannedCodeStarted(const QString &digits);

public:
    QToolButton *BT_IMG_Objednavka = nullptr;
    QToolButton *BT_IMG_Prehlady = nullptr;
    QToolButton *BT_IMG_CiselnikKariet = nullptr;
    QToolButton *BT_IMG_Koniec = nullptr;

    ClickableLabel *IMG_Avu = nullptr;
    ClickableLabel *IMG_Kelto = nullptr;
    ClickableLabel *IMG_Sorba = nullptr;
    ClickableLabel *LB_www_zef = nullptr;
    ClickableLabel *IMG_AnyDesk = nullptr;

    WebImage *WebImage01Vlavo = nullptr;
    WebImage *WebImage01Vpravo = nullptr;

    QLabel *LB_Footer = nullptr;

    QPushButton *BT_Spracovanie_Sorba_Letaku_XLS = nullptr;
    QProgressBar *ProgressBar_SpracovanieSorbaLetakuXLS = nullptr;
    QLabel *LB_Status_SpracovanieSorbaLetakuXLS = nullptr;
    QPushButton *BT_Spracovanie_Sorba_Sezony_XLS = nullptr;
    QProgressBar *ProgressBar_SpracovanieSorbaSezonyXLS = nullptr;
    QLabel *LB_Status_SpracovanieSorbaSezonyXLS = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildHeader();
    void buildButtons();
    void buildHowToPanel();
    void buildChainAdministration();
    void buildLinks();
    void buildBanners();
    void buildFooter();

    QWidget *m_howTo = nullptr;
};

} // namespace zef
