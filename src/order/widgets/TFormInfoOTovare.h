#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;

namespace zef {

class Dialogs;
class PictureButton;

// The quantity dialog: changes the quantity of one item of the working order.
class TFormInfoOTovare : public QDialog {
    Q_OBJECT
public:
    explicit TFormInfoOTovare(QWidget *parent = nullptr);

    // Puts the quantity into the working order; false when it failed (the
    // failure has been shown).
    using Apply = std::function<bool(const QString &kodId, const QString &pocet)>;
    // Shows the dialog modally for goods tovar, prefilled.
    void showFor(const QString &nazov, const QString &pocet, const QString &tovar, Apply apply);

    // Where its message goes (a message box when not set).
    void setDialogs(Dialogs *dialogs) { m_dialogs = dialogs; }

    QLineEdit *EB_NazovTovaru = nullptr;
    QLineEdit *EB_Pocet = nullptr;
    PictureButton *BT_IMG_Ok = nullptr;
    QString tovar;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Outcome { Applied, TooLong, Failed };
    Outcome VypocetPlusAktualizaciaMnozstva();
    void BT_IMG_OkClick();

    Apply m_apply;
    Dialogs *m_dialogs = nullptr;
};

} // namespace zef
