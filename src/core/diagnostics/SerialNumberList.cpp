#include "core/diagnostics/SerialNumberList.h"

#include "core/common/ProfileFile.h"
#include "core/diagnostics/SerialNumberText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryFile>
#include <QThread>

#include <algorithm>

namespace qz {

namespace {

// Why a file cannot be made in `folder` (the lock file was not), in the
// system's words: a folder that may not be written, or a full disk.
QString WhyNotWritable(const QString& folder)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("probe")));
    if (!probe.open())
        return QCoreApplication::translate("qz::SerialNumberList", "its folder cannot be written (%1)")
            .arg(probe.errorString());
    if (probe.write("x", 1) != 1 || !probe.flush())
        return probe.errorString();
    return QCoreApplication::translate("qz::SerialNumberList", "its folder cannot be written");
}

bool IsPrintableAscii(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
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
    if (emptyLockSeen_.elapsed() < emptyLockGrace_.count())
        return false;
    emptyLockSeen_.invalidate();
    return QFile::remove(lockPath);
}

DrawnSerialNumber SerialNumberList::TryDraw(const QString& section, const QString& record)
{
    const QString shown = QDir::toNativeSeparators(path_);
    if (section.isEmpty())
        return Refused(
            QCoreApplication::translate("qz::SerialNumberList", "There is no board model to draw a serial number for"));
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QFileInfo(folder).isDir() && !(createFolder_ && QDir().mkpath(folder)))
        return Refused(
            QCoreApplication::translate("qz::SerialNumberList",
                                        "The serial number list \"%1\" cannot be written: its folder does not exist")
                .arg(shown));

    const QString lockPath = path_ + QStringLiteral(".lock");
    QLockFile lock(lockPath);
    bool locked = lock.tryLock(0);
    if (!locked && lock.error() == QLockFile::LockFailedError && TakeOverEmptyLock(lockPath))
        locked = lock.tryLock(0);
    if (!locked) {
        DrawnSerialNumber busy =
            Refused(QCoreApplication::translate("qz::SerialNumberList",
                                                "The serial number list \"%1\" is in use by another station; try again")
                        .arg(shown));
        busy.busy = lock.error() == QLockFile::LockFailedError;
        if (!busy.busy)
            busy.error = QCoreApplication::translate("qz::SerialNumberList",
                                                     "The serial number list \"%1\" cannot be locked: %2")
                             .arg(shown, WhyNotWritable(folder));
        return busy;
    }
    emptyLockSeen_.invalidate();
    return DrawLocked(section, record);
}

DrawnSerialNumber SerialNumberList::DrawLocked(const QString& section, const QString& record)
{
    const QString shown = QDir::toNativeSeparators(path_);
    ProfileRead read = ProfileFile::Read(path_);
    if (!read.error.isEmpty())
        return Refused(
            QCoreApplication::translate("qz::SerialNumberList", "The serial number list: %1; no number was drawn")
                .arg(read.error));
    ProfileFile& list = read.profile;
    // Written back, a damaged list would lose what it holds past the
    // damage, and read on it would hand out numbers again.
    if (!list.IsWhole())
        return Refused(
            QCoreApplication::translate("qz::SerialNumberList",
                                        "The serial number list \"%1\" is damaged at %2; correct it. No number was "
                                        "drawn")
                .arg(shown, list.DamageText()));

    // Every section of the list is named by a model or by the ASCII prefix of
    // its numbers: another character is a damaged byte, and the section it
    // hides would be drawn from as if it were not there.
    for (const ProfileSection& named : list.Sections()) {
        if (!IsPrintableAscii(named.name))
            return Refused(QCoreApplication::translate(
                               "qz::SerialNumberList",
                               "The serial number list \"%1\" is damaged at line %2: a section name with a "
                               "character that is not plain ASCII; correct it. No number was drawn")
                               .arg(shown)
                               .arg(named.line));
    }

    const QString header = list.Value(section, u"Header", SERIAL_NUMBER_DEFAULT_HEADER);
    const std::optional<QString> nextText = list.Value(section, u"Next");
    qint64 next = SERIAL_NUMBER_DEFAULT_NEXT;
    if (nextText) {
        bool ok = false;
        next = nextText->trimmed().toLongLong(&ok);
        // A damaged "Next" must not restart the count at the default and
        // hand out numbers again.
        if (!ok || next < 0)
            return Refused(
                QCoreApplication::translate("qz::SerialNumberList",
                                            "The serial number list \"%1\": \"Next\" of section %2 is not a number "
                                            "(\"%3\", line %4); no number was drawn")
                    .arg(shown, section, *nextText)
                    .arg(list.LineOf(section, u"Next")));
    }
    const QString serialNumber = header + QString::number(next);
    if (serialNumber.size() != SERIAL_NUMBER_LENGTH || !SerialNumberPayload(serialNumber))
        return Refused(QCoreApplication::translate(
                           "qz::SerialNumberList",
                           "The serial number list \"%1\" gives %2 for section %3, which is not a serial number "
                           "of %4 ASCII characters; correct \"Header\" or \"Next\" there. No number was drawn")
                           .arg(shown, serialNumber, section)
                           .arg(SERIAL_NUMBER_LENGTH));
    // Whatever else the list holds (a section renamed by a damaged byte, a
    // "Next" set back by hand), a number it records is never handed out again.
    if (const int line = list.LineOfKeyAnywhere(serialNumber); line > 0)
        return Refused(
            QCoreApplication::translate("qz::SerialNumberList",
                                        "The serial number list \"%1\" records %2 as assigned already (line %3), "
                                        "but \"Next\" of section %4 gives it again; correct \"Next\" there. No "
                                        "number was drawn")
                .arg(shown, serialNumber)
                .arg(line)
                .arg(section));

    const QString assigned = serialNumber.left(3) + QStringLiteral("-Assigned");
    QString why;
    if (!list.SetValue(section, u"Next", QString::number(next + 1), &why) ||
        !list.SetValue(assigned, serialNumber, record, &why))
        return Refused(
            QCoreApplication::translate("qz::SerialNumberList",
                                        "The serial number list \"%1\" cannot take the new entries: %2. No number "
                                        "was drawn")
                .arg(shown, why));

    // Under the lock no other station is saving: the save removes the copy
    // an interrupted save left. A list that cannot be saved hands out
    // nothing: the number would be given twice.
    QString error;
    if (!list.Save(path_, &error))
        return Refused(QCoreApplication::translate("qz::SerialNumberList", "%1; no number was drawn").arg(error));

    DrawnSerialNumber result;
    result.ok = true;
    result.serialNumber = serialNumber;
    return result;
}

}  // namespace qz
