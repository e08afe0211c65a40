#include "platform/workbook/Workbook.h"

#include "platform/workbook/WorkbookProblem.h"
#include "platform/workbook/xls/CompoundFile.h"
#include "platform/workbook/xls/XlsWorkbook.h"
#include "platform/workbook/xlsx/XlsxWorkbook.h"

#include <QFile>
#include <QtEndian>

#include <new>

namespace zef {

using namespace workbook;

namespace {

bool isZip(QByteArrayView head)
{
    return head.startsWith("PK\x03\x04") || head.startsWith("PK\x05\x06");
}

// Excel 2.1 to 4.0 wrote their records straight into the file.
bool isOldExcel(QByteArrayView head)
{
    if (head.size() < 4)
        return false;
    const quint16 type = qFromLittleEndian<quint16>(head.data());
    const quint16 size = qFromLittleEndian<quint16>(head.data() + 2);
    return (type == 0x0009 || type == 0x0209 || type == 0x0409) && size >= 4 && size <= 16;
}

std::unique_ptr<Workbook> openCompoundFile(const QString &path, QFile &file)
{
    // Mapped, not copied: only the workbook stream is taken into memory.
    QByteArray copy;
    QByteArrayView bytes;
    if (uchar *mapped = file.map(0, file.size()))
        bytes = QByteArrayView(mapped, file.size());
    else
        bytes = copy = file.readAll();
    const CompoundFile container(bytes);
    // Excel 97 and later name the stream "Workbook", Excel 5.0 and 95 "Book";
    // some writers put Excel 97 records under the old name. The first record
    // tells the format, and the reader refuses Excel 95 by it.
    for (const QString &stream : {QStringLiteral("Workbook"), QStringLiteral("Book")}) {
        if (container.hasStream(stream))
            return std::make_unique<XlsWorkbook>(path, container.readStream(stream));
    }
    // A password-protected .xlsx is a container with the encrypted package.
    if (container.hasStream(QStringLiteral("EncryptedPackage")))
        fail(Problem::Encrypted);
    fail(Problem::NotWorkbook);
}

} // namespace

std::unique_ptr<Workbook> FileWorkbookReader::open(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Súbor %1 sa nedá otvoriť: %2").arg(path, file.errorString()));
    const QByteArray head = file.peek(8);
    try {
        if (isZip(head))
            return std::make_unique<XlsxWorkbook>(path);
        if (CompoundFile::hasSignature(head))
            return openCompoundFile(path, file);
        if (isOldExcel(head))
            fail(Problem::OldExcel);
        fail(Problem::NotWorkbook);
    } catch (const Fault &fault) {
        throw problemError(fault, path);
    } catch (const std::bad_alloc &) {
        throw outOfMemoryError(path);
    }
}

} // namespace zef
