#pragma once

// A line-oriented text file that stays open for the whole run: the log file
// (recreated at each start) and the data file (appended to).
//
// The log grows quickly under traffic (ring dumps), so it is capped: once it
// passes the cap it is moved to one previous file ("<name>.1") and a fresh
// file is started.
//
// Both are opened without following a symbolic link and only as regular
// files: a link planted in the working folder must not make the program
// truncate or fill the file it points to.

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

namespace qz {

inline constexpr qint64 DEFAULT_LOG_CAP_BYTES = 32LL * 1024 * 1024;

class LogFile {
public:
    enum class Mode { Truncate, Append };

    explicit LogFile(qint64 capBytes = DEFAULT_LOG_CAP_BYTES);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool Open(const QString& path, Mode mode);
    void Close();  // errors while closing are ignored
    bool IsOpen() const { return file_.isOpen(); }
    QString Path() const { return path_; }
    // Why the last Open failed, in the system's words.
    QString ErrorString() const { return error_; }

    void WriteLine(const QString& text);
    // Bytes as they stand; the caller supplies any line ends.
    void WriteRaw(const QByteArray& bytes);
    void Flush();

    // Ring dumps are the bulk of the log; they can be switched off.
    bool RingDumpsEnabled() const { return ringDumps_; }
    void SetRingDumpsEnabled(bool on) { ringDumps_ = on; }

    static QString RotatedPath(const QString& path) { return path + QStringLiteral(".1"); }

private:
    void RotateIfNeeded(qint64 incoming);
    bool OpenFile(Mode mode);

    QFile file_;
    QString path_;
    QString error_;
    qint64 cap_;
    qint64 written_ = 0;
    bool ringDumps_ = true;
};

// Creates the log file anew and writes its header:
//   "File started on <date> <time>" and an empty line.
bool OpenLogFile(LogFile& log, const QString& path, const QDateTime& now);

// Opens the data file for appending (creating it when needed) and writes
//   "Program Start on <date> <time> App Version: <version>" and an empty line.
bool OpenDataFile(LogFile& data, const QString& path, const QString& version, const QDateTime& now);

// Date and time as the PC shows them in short form, joined by one blank.
QString ShortDateTimeText(const QDateTime& when);

}  // namespace qz
