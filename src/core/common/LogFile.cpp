#include "core/common/LogFile.h"

#include <QFileInfo>
#include <QLocale>

namespace qz {

LogFile::LogFile(qint64 capBytes) : cap_(capBytes) {}

LogFile::~LogFile()
{
    Close();
}

bool LogFile::Open(const QString& path, Mode mode)
{
    Close();
    path_ = path;
    file_.setFileName(path);
    // Unbuffered: a killed or crashed program keeps every line it wrote.
    QIODevice::OpenMode flags = QIODevice::WriteOnly | QIODevice::Unbuffered;
    flags |= (mode == Mode::Append) ? QIODevice::Append : QIODevice::Truncate;
    if (!file_.open(flags))
        return false;
    written_ = file_.size();
    return true;
}

void LogFile::Close()
{
    if (file_.isOpen()) {
        file_.flush();
        file_.close();
    }
}

void LogFile::WriteLine(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    bytes.append('\n');
    WriteRaw(bytes);
}

void LogFile::WriteRaw(const QByteArray& bytes)
{
    if (!file_.isOpen())
        return;
    RotateIfNeeded(bytes.size());
    const qint64 n = file_.write(bytes);
    if (n > 0)
        written_ += n;
}

void LogFile::Flush()
{
    if (file_.isOpen())
        file_.flush();
}

void LogFile::RotateIfNeeded(qint64 incoming)
{
    if (cap_ <= 0 || written_ + incoming <= cap_)
        return;
    const QString previous = RotatedPath(path_);
    file_.close();
    QFile::remove(previous);
    QFile::rename(path_, previous);
    file_.setFileName(path_);
    written_ = 0;
    if (file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        // The previous file lies beside this one: its name says where, and
        // the note is as long wherever the log is.
        const QByteArray note =
            QStringLiteral("Log continued; earlier lines are in %1\n").arg(QFileInfo(previous).fileName()).toUtf8();
        written_ = file_.write(note);
    }
}

QString ShortDateTimeText(const QDateTime& when)
{
    const QLocale locale = QLocale::system();
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(when.time(), QLocale::ShortFormat);
}

bool OpenLogFile(LogFile& log, const QString& path, const QDateTime& now)
{
    if (!log.Open(path, LogFile::Mode::Truncate))
        return false;
    log.WriteLine(QStringLiteral("File started on ") + ShortDateTimeText(now));
    log.WriteLine(QString());
    return true;
}

bool OpenDataFile(LogFile& data, const QString& path, const QString& version, const QDateTime& now)
{
    if (!data.Open(path, LogFile::Mode::Append) && !data.Open(path, LogFile::Mode::Truncate))
        return false;
    data.WriteLine(QStringLiteral("Program Start on ") + ShortDateTimeText(now) + QStringLiteral(" App Version: ") +
                   version);
    data.WriteLine(QString());
    data.Flush();
    return true;
}

}  // namespace qz
