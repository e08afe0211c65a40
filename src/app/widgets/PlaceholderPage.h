#pragma once

#include "platform/widgets/PageBase.h"

class QLabel;
class QToolButton;

namespace zef {

// A page whose content arrives with its own subsystem: its heading, a short
// note, the back button and the version label, so the navigation between
// the pages works already.
class PlaceholderPage : public PageBase {
    Q_OBJECT
public:
    PlaceholderPage(const QString &objectName, const QString &heading, const QString &note,
                    const QString &backButtonName, const QString &versionLabelName,
                    QWidget *parent = nullptr);

    QToolButton *backButton = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace zef
