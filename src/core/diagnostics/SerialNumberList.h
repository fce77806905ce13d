#pragma once

// The shared serial-number list "SerialNumberList.INI": per model section a
// "Header" (default "VN0") and the "Next" number (default 90001), and per
// prefix an "-Assigned" section recording every number handed out.
//
// Several stations may draw from one file at once: the whole read, count-up
// and write happens under a lock file, and the file is replaced whole, so no
// two draws ever get the same number and a failed write changes nothing.
//
// A station killed while it created the lock leaves an empty lock file. A
// live station creates its lock and writes its content in two steps, and
// between them it may be held up (a loaded machine, a network drive), so an
// empty lock file is taken for a killed station's only once it has stayed
// empty for a generous grace (instead of after the lock's 30 s stale time).

#include <QElapsedTimer>
#include <QString>

#include <chrono>

namespace qz {

inline const QString SERIAL_NUMBER_DEFAULT_HEADER = QStringLiteral("VN0");
inline constexpr qint64 SERIAL_NUMBER_DEFAULT_NEXT = 90001;

struct DrawnSerialNumber {
    bool ok = false;
    // Not ok only because another station holds the list right now.
    bool busy = false;
    QString serialNumber;
    QString error;  // the message box text when not ok
};

class SerialNumberList {
public:
    static constexpr std::chrono::milliseconds DEFAULT_LOCK_WAIT{5000};
    // How long an empty lock file must stay empty to be taken for one a
    // killed station left: far longer than a live station ever takes
    // between creating its lock and writing it, within the lock wait.
    static constexpr std::chrono::milliseconds DEFAULT_EMPTY_LOCK_GRACE{2000};

    // `createFolder`: make the file's folder when it is missing.
    explicit SerialNumberList(QString path, bool createFolder = false);

    QString Path() const { return path_; }
    void SetLockWait(std::chrono::milliseconds wait) { lockWait_ = wait; }
    void SetEmptyLockGrace(std::chrono::milliseconds grace) { emptyLockGrace_ = grace; }

    // Draws the next number of `section` and records it with `record` under
    // "<first three characters>-Assigned". Refused, with nothing consumed,
    // when the file or its folder cannot be used, "Next" is not a number, or
    // the number would not be exactly eight characters.
    // Waits up to the lock wait for another station (this thread sleeps
    // between tries; a window uses SerialNumberWriteOperation instead).
    DrawnSerialNumber Draw(const QString& section, const QString& record);
    // One try that never waits: `busy` when another station holds the list.
    DrawnSerialNumber TryDraw(const QString& section, const QString& record);
    std::chrono::milliseconds LockWait() const { return lockWait_; }

private:
    DrawnSerialNumber DrawLocked(const QString& section, const QString& record);
    // An empty lock file that has stayed empty since an earlier try.
    bool TakeOverEmptyLock(const QString& lockPath);

    QString path_;
    bool createFolder_;
    std::chrono::milliseconds lockWait_ = DEFAULT_LOCK_WAIT;
    std::chrono::milliseconds emptyLockGrace_ = DEFAULT_EMPTY_LOCK_GRACE;
    QElapsedTimer emptyLockSeen_;
};

}  // namespace qz
