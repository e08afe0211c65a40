#pragma once

#include "exports/ExportEngine.h"
#include "platform/Feedback.h"
#include "platform/widgets/PageBase.h"

class QLabel;
class QTableView;
class QToolButton;

namespace zef {
struct Services;
} // namespace zef

namespace zef::exports {

class OverviewListModel;

// The fourth page of the main window: the overviews the central database
// lists for the shops; a double click runs one through the export engine.
// The list is read anew at every visit and holds nothing between visits.
class OverviewPage : public PageBase {
    Q_OBJECT
public:
    explicit OverviewPage(Services &services, QWidget *parent = nullptr);
    // The progress window of long exports (the import's window, created
    // after the pages); until then a long export shows nothing.
    void setFeedback(Feedback *feedback) { m_feedback = feedback ? feedback : &m_silent; }

    // The list is loaded by refresh() before the page is shown, so a list
    // that cannot be read leaves the window as it was.
    void enter() override {}
    // Reads the overviews in use. Throws DbError.
    void refresh() override;
    // The list takes the focus on its first row.
    void setDefaultFocus() override;

    // Logs the choice and runs the current overview; nothing on an empty
    // list. The list and the way back are disabled meanwhile.
    void DBGridPrehladyDblClick();

    OverviewListModel *model() const { return m_model; }

    // The status line's text for how a run ended (empty when it wrote nothing).
    static QString resultLine(const ExportOutcome &outcome);

    QTableView *DBGridPrehlady = nullptr;
    QLabel *Label16 = nullptr;
    QLabel *Label15 = nullptr;
    // The result of the last run: the rows and the file it wrote.
    QLabel *LB_Prehlady_Status = nullptr;
    QLabel *LB_Verzia_Zalozka4 = nullptr;
    QToolButton *BT_IMG_Navrat_Prehlady = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Services &m_services;
    SilentFeedback m_silent;
    Feedback *m_feedback = &m_silent;
    OverviewListModel *m_model;
};

} // namespace zef::exports
