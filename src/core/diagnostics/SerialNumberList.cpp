#include "core/diagnostics/SerialNumberList.h"

#include "core/common/IniReadBack.h"
#include "core/common/SaveFile.h"
#include "core/diagnostics/SerialNumberText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryFile>
#include <QThread>

#include <SimpleIni.h>

#include <string>

namespace qz {

namespace {

// Why a file cannot be made in `folder` (the lock file was not), in the
// system's words: a folder that may not be written, or a full disk.
QString WhyNotWritable(const QString& folder)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("probe")));
    if (!probe.open())
        return QStringLiteral("its folder cannot be written (%1)").arg(probe.errorString());
    if (probe.write("x", 1) != 1 || !probe.flush())
        return probe.errorString();
    return QStringLiteral("its folder cannot be written");
}

DrawnSerialNumber Refused(const QString& error)
{
    DrawnSerialNumber result;
    result.error = error;
    return result;
}

}  // namespace

SerialNumberList::SerialNumberList(QString path, bool createFolder)
    : path_(std::move(path)), createFolder_(createFolder)
{
}

DrawnSerialNumber SerialNumberList::Draw(const QString& section, const QString& record)
{
    constexpr std::chrono::milliseconds kRetry{20};
    QElapsedTimer waited;
    waited.start();
    while (true) {
        const DrawnSerialNumber drawn = TryDraw(section, record);
        if (!drawn.busy || waited.elapsed() >= lockWait_.count())
            return drawn;
        QThread::msleep(static_cast<unsigned long>(kRetry.count()));
    }
}

bool SerialNumberList::TakeOverEmptyLock(const QString& lockPath)
{
    const QFileInfo info(lockPath);
    if (!info.exists() || info.size() != 0) {
        emptyLockSeen_.invalidate();
        return false;
    }
    if (!emptyLockSeen_.isValid()) {
        emptyLockSeen_.start();
        return false;
    }
    if (emptyLockSeen_.elapsed() < EMPTY_LOCK_GRACE.count())
        return false;
    emptyLockSeen_.invalidate();
    return QFile::remove(lockPath);
}

DrawnSerialNumber SerialNumberList::TryDraw(const QString& section, const QString& record)
{
    const QString shown = QDir::toNativeSeparators(path_);
    if (section.isEmpty())
        return Refused(QStringLiteral("There is no board model to draw a serial number for"));
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QFileInfo(folder).isDir() && !(createFolder_ && QDir().mkpath(folder)))
        return Refused(
            QStringLiteral("The serial number list \"%1\" cannot be written: its folder does not exist").arg(shown));

    const QString lockPath = path_ + QStringLiteral(".lock");
    QLockFile lock(lockPath);
    bool locked = lock.tryLock(0);
    if (!locked && lock.error() == QLockFile::LockFailedError && TakeOverEmptyLock(lockPath))
        locked = lock.tryLock(0);
    if (!locked) {
        DrawnSerialNumber busy =
            Refused(QStringLiteral("The serial number list \"%1\" is in use by another station; try again").arg(shown));
        busy.busy = lock.error() == QLockFile::LockFailedError;
        if (!busy.busy)
            busy.error =
                QStringLiteral("The serial number list \"%1\" cannot be locked: %2").arg(shown, WhyNotWritable(folder));
        return busy;
    }
    emptyLockSeen_.invalidate();
    return DrawLocked(section, record);
}

DrawnSerialNumber SerialNumberList::DrawLocked(const QString& section, const QString& record)
{
    const QString shown = QDir::toNativeSeparators(path_);
    CSimpleIniA ini;
    ini.SetUnicode(true);
    QFile file(path_);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            return Refused(
                QStringLiteral("The serial number list \"%1\" cannot be read: %2").arg(shown, file.errorString()));
        const QByteArray data = file.readAll();
        file.close();
        if (ini.LoadData(data.constData(), static_cast<size_t>(data.size())) < 0)
            return Refused(QStringLiteral("The serial number list \"%1\" cannot be read").arg(shown));
    }

    const QByteArray sectionName = section.toUtf8();
    const QString header = QString::fromUtf8(
        ini.GetValue(sectionName.constData(), "Header", SERIAL_NUMBER_DEFAULT_HEADER.toUtf8().constData()));
    const char* nextText = ini.GetValue(sectionName.constData(), "Next", nullptr);
    qint64 next = SERIAL_NUMBER_DEFAULT_NEXT;
    if (nextText != nullptr) {
        bool ok = false;
        next = QString::fromUtf8(nextText).trimmed().toLongLong(&ok);
        // A damaged "Next" must not restart the count at the default and
        // hand out numbers again.
        if (!ok || next < 0)
            return Refused(QStringLiteral("The serial number list \"%1\": \"Next\" of section %2 is not a number "
                                          "(\"%3\"); no number was drawn")
                               .arg(shown, section, QString::fromUtf8(nextText)));
    }
    const QString serialNumber = header + QString::number(next);
    if (serialNumber.size() != SERIAL_NUMBER_LENGTH || !SerialNumberPayload(serialNumber))
        return Refused(
            QStringLiteral("The serial number list \"%1\" gives %2 for section %3, which is not a serial number "
                           "of %4 ASCII characters; correct \"Header\" or \"Next\" there. No number was drawn")
                .arg(shown, serialNumber, section)
                .arg(SERIAL_NUMBER_LENGTH));

    ini.SetValue(sectionName.constData(), "Next", QByteArray::number(next + 1).constData());
    const QByteArray assigned = (serialNumber.left(3) + QStringLiteral("-Assigned")).toUtf8();
    ini.SetValue(assigned.constData(), serialNumber.toUtf8().constData(), record.toUtf8().constData());

    std::string data;
    if (ini.Save(data) < 0 || !IniReadsBackTheSame(ini, data))
        return Refused(QStringLiteral("The serial number list \"%1\" has a damaged line (a section name without its "
                                      "closing bracket?) and would not read back as it reads now; correct it. No "
                                      "number was drawn")
                           .arg(shown));
    // Under the lock no other station is saving: the save removes the copy
    // an interrupted save left. A list that cannot be saved hands out
    // nothing: the number would be given twice.
    const SaveResult saved = SaveFile(path_, QByteArrayView(data.data(), static_cast<qsizetype>(data.size())));
    if (!saved.ok)
        return Refused(QStringLiteral("The serial number list \"%1\" cannot be written: %2; no number was drawn")
                           .arg(shown, saved.error));

    DrawnSerialNumber result;
    result.ok = true;
    result.serialNumber = serialNumber;
    return result;
}

}  // namespace qz
