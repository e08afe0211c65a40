#pragma once

#include <QString>

namespace zef {

class ProgressDisplay;

// The import progress window as the long operations drive it: two titles,
// three text lines and a bar. It is shown modeless while the work runs; the
// import, and the price and VAT jobs of the exports, share it.
class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;
    virtual void showWindow() = 0;
    virtual void closeWindow() = 0;
    virtual void setNadpis1(const QString &text) = 0;
    virtual void setNadpis2(const QString &text) = 0;
    virtual void setLabel1(const QString &text) = 0;
    virtual void setLabel2(const QString &text) = 0;
    virtual void setLabel3(const QString &text) = 0;
    virtual void setRange(int minimum, int maximum) = 0;
    virtual void setPosition(int value) = 0;
};

// The progress window of an import without a window of its own (a test, a
// headless run): the lines go to a plain progress display.
class ProgressDisplayWindow : public ProgressWindow {
public:
    explicit ProgressDisplayWindow(ProgressDisplay &display) : m_display(display) {}
    void showWindow() override;
    void closeWindow() override;
    void setNadpis1(const QString &) override {}
    void setNadpis2(const QString &) override {}
    void setLabel1(const QString &text) override { m_label1 = text; }
    void setLabel2(const QString &text) override { m_label2 = text; }
    void setLabel3(const QString &text) override { m_label3 = text; }
    void setRange(int minimum, int maximum) override;
    void setPosition(int value) override;

private:
    ProgressDisplay &m_display;
    QString m_label1, m_label2, m_label3;
    int m_maximum = 1;
    bool m_started = false;
};

// The fixed titles of the import.
inline QString importTitle1()
{
    return QStringLiteral("Hromadné objednávanie tovaru - Import objednávky");
}
inline QString importTitle2()
{
    return QStringLiteral("Prosím čakajte...");
}

} // namespace zef
