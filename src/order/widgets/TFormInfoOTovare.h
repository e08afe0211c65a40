#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;

namespace zef {

class PictureButton;

// The quantity dialog: changes the quantity of one item of the working order.
class TFormInfoOTovare : public QDialog {
    Q_OBJECT
public:
    explicit TFormInfoOTovare(QWidget *parent = nullptr);

    // Puts the quantity into the working order; throws on a bad quantity.
    using Apply = std::function<void(const QString &kodId, const QString &pocet)>;
    // Shows the dialog modally for goods tovar, prefilled.
    void showFor(const QString &nazov, const QString &pocet, const QString &tovar, Apply apply);

    QLineEdit *EB_NazovTovaru = nullptr;
    QLineEdit *EB_Pocet = nullptr;
    PictureButton *BT_IMG_Ok = nullptr;
    QString tovar;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // True when the quantity was taken and the dialog closed.
    bool VypocetPlusAktualizaciaMnozstva();
    void BT_IMG_OkClick();

    Apply m_apply;
};

} // namespace zef
