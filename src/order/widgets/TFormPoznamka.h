#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;

namespace zef {

class PictureButton;

// The note sent with the order: at most 250 characters, no quotes typed.
class TFormPoznamka : public QDialog {
    Q_OBJECT
public:
    explicit TFormPoznamka(QWidget *parent = nullptr);

    // Shows the dialog modally; the note typed, empty when left with Esc.
    QString askNote();

    QLabel *LB_Popis = nullptr;
    // Esc leaves the note out but does not stop the sending: said on the
    // dialog, so nobody presses it to back out.
    QLabel *LB_Esc = nullptr;
    QPlainTextEdit *MemoPoznamka = nullptr;
    PictureButton *BT_IMG_Ok = nullptr;
    QString PoznamkaKObj;

    static constexpr int MaxLength = 250;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BT_IMG_OkClick();
};

} // namespace zef
