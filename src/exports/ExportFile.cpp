/*
 * Writes an export's lines to a file that takes the target's place only on commit. Lines are
 * gathered into blocks of about 256 K. An ANSI file with an encoder for the current code page
 * encodes each line at once; other files keep the line texts and convert the whole block in flush.
 * writeBytes enforces the optional capacity and sets a failure flag that makes every later write
 * return false. The destructor cancels, so a file that was never committed is removed.
 */
#include "exports/ExportFile.h"

#include "exports/AnsiEncoder.h"

#include "platform/CodePage.h"

namespace zef::exports {

namespace {

// Lines are encoded in blocks: one conversion per line would cost more than
// the export's query.
constexpr qsizetype kBlockChars = 256 * 1024;
constexpr qsizetype kBlockBytes = 256 * 1024;

bool isPlainAscii(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

} // namespace

ExportFile::ExportFile(const QString &path, Encoding encoding)
    : m_path(path), m_encoding(encoding), m_file(path)
{
    // Only ANSI files ask for an encoder; when there is none, flush converts through CodePage
    // instead.
    if (encoding == Encoding::Ansi)
        m_encoder = AnsiEncoder::forCurrentCodePage();
    if (m_encoder)
        m_encoded.reserve(kBlockBytes + 4096);
}

ExportFile::~ExportFile()
{
    cancel();
}

bool ExportFile::open()
{
    if (!m_file.open(QIODevice::WriteOnly)) {
        m_error = m_file.errorString();
        m_failed = true;
        return false;
    }
    if (m_encoding == Encoding::Utf8WithBom)
        return writeBytes(QByteArrayLiteral("\xEF\xBB\xBF"));
    return true;
}

bool ExportFile::writeLine(const QString &line)
{
    if (m_failed)
        return false;
    if (m_encoder) {
        ++m_lines;
        const qsizetype replaced = m_encoder->append(m_encoded, line);
        m_encoded += "\r\n";
        // The first line with a replacement is recorded only once; m_lines counts every line on
        // this path.
        if (replaced > 0) {
            if (m_replaced == 0)
                m_firstReplacedLine = m_lines;
            m_replaced += replaced;
        }
        if (m_encoded.size() >= kBlockBytes)
            return flush();
        return true;
    }
    m_pending << line;
    // The + 2 counts the CRLF that flush adds after each line.
    m_pendingChars += line.size() + 2;
    if (m_pendingChars >= kBlockChars)
        return flush();
    return true;
}

bool ExportFile::flush()
{
    if (m_encoder) {
        if (m_encoded.isEmpty())
            return !m_failed;
        const bool written = writeBytes(m_encoded);
        m_encoded.resize(0); // keeps its capacity for the next block
        return written;
    }
    if (m_pending.isEmpty())
        return !m_failed;
    // On this path lines are numbered at flush time, so the block's first line is one past the
    // lines already flushed.
    const qint64 firstLine = m_lines + 1;
    m_lines += m_pending.size();
    QString text = m_pending.join(QStringLiteral("\r\n"));
    text += QStringLiteral("\r\n");
    QByteArray bytes;
    if (m_encoding == Encoding::Utf8WithBom) {
        bytes = text.toUtf8();
    } else if (isPlainAscii(text)) {
        bytes = text.toLatin1();
    } else {
        bytes = CodePage::toAnsi(text);
        const qsizetype standIns = bytes.count('?') - text.count(u'?');
        if (standIns > 0)
            countReplaced(m_pending, firstLine);
    }
    m_pending.clear();
    m_pendingChars = 0;
    return writeBytes(bytes);
}

void ExportFile::countReplaced(const QStringList &lines, qint64 firstLine)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (isPlainAscii(line))
            continue;
        const qsizetype replaced = CodePage::toAnsi(line).count('?') - line.count(u'?');
        if (replaced <= 0)
            continue;
        if (m_replaced == 0)
            m_firstReplacedLine = firstLine + i;
        m_replaced += replaced;
    }
}

bool ExportFile::writeBytes(const QByteArray &bytes)
{
    if (m_failed)
        return false;
    // With a capacity of 1000 and 900 bytes written, a 200-byte block fails whole and none of it
    // is written.
    if (m_capacity >= 0 && m_bytes + bytes.size() > m_capacity) {
        m_error = QStringLiteral("Na disku nie je dosť miesta.");
        m_failed = true;
        return false;
    }
    if (m_file.write(bytes) != bytes.size()) {
        m_error = m_file.errorString();
        m_failed = true;
        return false;
    }
    m_bytes += bytes.size();
    return true;
}

// Pushes buffered lines to the file without committing it, so the target is not replaced yet.
bool ExportFile::writeNow()
{
    if (!flush())
        return false;
    if (!m_file.flush()) {
        m_error = m_file.errorString();
        m_failed = true;
        return false;
    }
    return true;
}

bool ExportFile::commit()
{
    // An earlier failure also cancels, so a partly written file never takes the target's place.
    if (!flush() || m_failed) {
        cancel();
        return false;
    }
    if (!m_file.commit()) {
        m_error = m_file.errorString();
        m_failed = true;
        return false;
    }
    return true;
}

void ExportFile::cancel()
{
    // Buffered data is dropped even when the file was never opened.
    m_pending.clear();
    m_encoded.clear();
    if (!m_file.isOpen())
        return;
    m_file.cancelWriting();
    m_file.commit(); // after cancelWriting this only removes the temporary file
}

} // namespace zef::exports
