#pragma once

#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <memory>

namespace zef::exports {

class AnsiEncoder;

// One export file written line by line, each line followed by CR LF. The
// lines go to a temporary file beside the target, which takes the target's
// name only when every line is written: a failed or cancelled export leaves
// an existing file as it was and no temporary file behind.
class ExportFile {
public:
    enum class Encoding {
        Ansi,        // the zef.ini code page; a character it lacks is replaced
        Utf8WithBom, // Oberon's import files
    };

    ExportFile(const QString &path, Encoding encoding);
    ExportFile(const ExportFile &) = delete;
    ExportFile &operator=(const ExportFile &) = delete;
    ~ExportFile();

    const QString &path() const { return m_path; }
    // False when the temporary file cannot be created; errorString() says why.
    bool open();
    // False once a write failed.
    bool writeLine(const QString &line);
    // Hands the lines so far to the disk (the target's name still waits for
    // commit()); false when that fails, so a full disk is known at once.
    bool writeNow();
    // Writes what is left and puts the file in place; false on failure.
    bool commit();
    // Throws the written lines away; the target stays as it was.
    void cancel();
    QString errorString() const { return m_error; }

    qint64 linesWritten() const { return m_lines; }
    // Characters the code page lacks (each written as a stand-in) and the
    // line, counted from 1, of the first of them.
    qint64 replacedCharacters() const { return m_replaced; }
    qint64 firstReplacedLine() const { return m_firstReplacedLine; }

    // The most bytes the target's disk takes: a full disk, for tests and
    // for a target on a medium with a known limit. -1 = no limit.
    void setCapacity(qint64 bytes) { m_capacity = bytes; }

private:
    bool flush();
    bool writeBytes(const QByteArray &bytes);
    void countReplaced(const QStringList &lines, qint64 firstLine);

    QString m_path;
    Encoding m_encoding;
    QSaveFile m_file;
    // A single-byte code page: lines are encoded as they come into m_encoded.
    std::unique_ptr<AnsiEncoder> m_encoder;
    QByteArray m_encoded;
    // Otherwise lines wait in blocks for one conversion.
    QStringList m_pending;
    qsizetype m_pendingChars = 0;
    qint64 m_lines = 0;
    qint64 m_bytes = 0;
    qint64 m_capacity = -1;
    qint64 m_replaced = 0;
    qint64 m_firstReplacedLine = 0;
    bool m_failed = false;
    QString m_error;
};

} // namespace zef::exports
