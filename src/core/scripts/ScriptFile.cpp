/*
 * Reads and writes script files made of fixed-size records with no header. ReadScriptFile first
 * checks that the path exists, is not a folder and can be opened. It then reads at most one record
 * past the bound and reports how many records it kept, how many the whole file holds, whether the
 * file holds more, and how many bytes trail the last whole record. WriteScriptFile passes the
 * bytes to SaveFile and turns the step that failed into a message. Each failure returns ok false
 * with a translated message naming the native path.
 */
#include "core/scripts/ScriptFile.h"

#include "core/common/SaveFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace qz {

ScriptFileRead ReadScriptFile(const QString& path, int recordSize, int maxRecords)
{
    ScriptFileRead result;
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (!info.exists()) {
        result.error =
            QCoreApplication::translate("qz::ScriptFile", "The script file \"%1\" does not exist.").arg(shown);
        return result;
    }
    if (info.isDir()) {
        result.error =
            QCoreApplication::translate("qz::ScriptFile", "\"%1\" is a folder, not a script file.").arg(shown);
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QCoreApplication::translate("qz::ScriptFile", "The script file \"%1\" cannot be opened: %2")
                           .arg(shown, file.errorString());
        return result;
    }
    // Never more than one record past the bound, so an oversized file is
    // told apart without being read whole.
    const qint64 limit = static_cast<qint64>(maxRecords + 1) * recordSize;
    QByteArray bytes;
    // read may return fewer bytes than asked, so the loop repeats. An empty chunk means end of
    // file or an error; the error is checked after the loop.
    while (bytes.size() < limit) {
        const QByteArray chunk = file.read(limit - bytes.size());
        if (chunk.isEmpty())
            break;
        bytes += chunk;
    }
    if (file.error() != QFileDevice::NoError) {
        result.error = QCoreApplication::translate("qz::ScriptFile", "The script file \"%1\" cannot be read: %2")
                           .arg(shown, file.errorString());
        return result;
    }
    const qint64 readRecords = bytes.size() / recordSize;
    // A sequential device has no known size, so only the bytes read count. Otherwise file.size()
    // also counts records past the bound. Example: a 1003-byte file with recordSize 4 gives
    // fileRecords 250 and trailingBytes 3.
    result.fileRecords = file.isSequential() ? readRecords : std::max(readRecords, file.size() / recordSize);
    result.trailingBytes = static_cast<int>(
        (file.isSequential() ? bytes.size() : std::max<qint64>(bytes.size(), file.size())) % recordSize);
    // Example: with 404 bytes read, readRecords is 101, which exceeds 100. moreRecords is then
    // true, recordCount is 100 and records holds the first 400 bytes.
    result.moreRecords = readRecords > maxRecords;
    result.recordCount = static_cast<int>(std::min<qint64>(readRecords, maxRecords));
    result.records = bytes.left(static_cast<qsizetype>(result.recordCount) * recordSize);
    result.ok = true;
    return result;
}

ScriptFileWrite WriteScriptFile(const QString& path, const QByteArray& bytes)
{
    ScriptFileWrite result;
    const QString shown = QDir::toNativeSeparators(path);
    // SaveFile names the step that failed. A failed Create step gives "cannot be created"; any
    // other step gives "cannot be written".
    const SaveResult saved = SaveFile(path, bytes);
    if (!saved.ok) {
        result.error =
            saved.failedAt == SaveStep::Create
                ? QCoreApplication::translate("qz::ScriptFile", "The script file \"%1\" cannot be created: %2")
                      .arg(shown, saved.error)
                : QCoreApplication::translate("qz::ScriptFile", "The script file \"%1\" cannot be written: %2")
                      .arg(shown, saved.error);
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace qz
