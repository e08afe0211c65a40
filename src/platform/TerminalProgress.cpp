/*
 * Draws one progress line on a stdio stream, each redraw starting with a carriage return so it
 * overwrites the last. A newline closes the line when the title changes, when end() is called, or
 * when the object is destroyed. step throttles redraws with the elapsed timer. write drops all
 * output when disabled, so a disabled instance writes nothing at all.
 */
#include "platform/TerminalProgress.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace zef {

namespace {

// Often enough to look alive, seldom enough to cost nothing.
constexpr qint64 kRepaintMs = 200;

} // namespace

bool standardErrorIsTerminal()
{
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(fileno(stderr)) != 0;
#endif
}

TerminalProgress::TerminalProgress() : TerminalProgress(stderr, standardErrorIsTerminal())
{
}

TerminalProgress::TerminalProgress(std::FILE *stream, bool enabled) : m_stream(stream), m_enabled(enabled)
{
}

TerminalProgress::~TerminalProgress()
{
    end();
}

void TerminalProgress::end()
{
    // The newline is written only after a line was drawn, so repeated end() calls add no blank
    // lines.
    if (m_lineOpen)
        write(QStringLiteral("\n"));
    m_lineOpen = false;
}

void TerminalProgress::setTitle(const QString &title, const QString &)
{
    // Setting the same title again keeps the open line; a new title closes it first.
    if (title == m_title)
        return;
    end();
    m_title = title;
}

void TerminalProgress::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void TerminalProgress::step(int position)
{
    if (!m_enabled)
        return;
    const bool last = position >= m_maximum;
    // Redraws closer than 200 ms apart are skipped, except the final position, so the line always
    // ends on its last count.
    if (m_sinceLast.isValid() && m_sinceLast.elapsed() < kRepaintMs && !last)
        return;
    m_sinceLast.start();
    const int span = m_maximum - m_minimum;
    // With range 0..250 and position 125, this gives 12500 / 250 = 50. The product is taken in
    // qint64, and an empty or inverted range shows 100.
    const int percent = span > 0 ? int(qint64(position - m_minimum) * 100 / span) : 100;
    QString line = QStringLiteral("\r%1%2 / %3 (%4 %)")
                       .arg(m_title.isEmpty() ? QString() : m_title + QStringLiteral(": "))
                       .arg(position)
                       .arg(m_maximum)
                       .arg(percent);
    write(line);
    m_lineOpen = true;
}

void TerminalProgress::report(int done, int total)
{
    // The range is reset, always from 0, only when the total changes between calls.
    if (total != m_maximum)
        setRange(0, total);
    step(done);
}

void TerminalProgress::write(const QString &text)
{
    if (!m_enabled)
        return;
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), m_stream);
    std::fflush(m_stream);
}

} // namespace zef
