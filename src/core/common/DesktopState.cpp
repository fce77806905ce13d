/*
 * Keeps a small key-value store in memory as a JSON object and writes the whole object to one file
 * after every change. Reading is forgiving: an empty path, a missing or unreadable file, a file
 * over 1 MiB, or anything that is not a JSON object all leave the store empty. Each setter stores
 * its value and then saves. WithRecent builds most-recently-used path lists and compares paths as
 * the platform's file system does.
 */
#include "core/common/DesktopState.h"

#include "core/common/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace qz {

namespace {

// Larger than any state worth keeping: a file grown past it is not read.
constexpr qint64 kMaxStateBytes = 1 << 20;

// Paths are compared after cleaning, and without case on Windows and macOS, so differently spelled
// names of the same file match.
bool SamePath(const QString& a, const QString& b)
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
#else
    return QDir::cleanPath(a) == QDir::cleanPath(b);
#endif
}

}  // namespace

DesktopState::DesktopState(QString path) : path_(std::move(path))
{
    if (path_.isEmpty())
        return;
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxStateBytes)
        return;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (document.isObject())
        values_ = document.object();
}

QString DesktopState::Text(const QString& key) const
{
    // A missing key, or one that does not hold a string, gives an empty text.
    return values_.value(key).toString();
}

QStringList DesktopState::List(const QString& key) const
{
    QStringList list;
    // Entries that are not strings are skipped, not turned into empty entries.
    for (const QJsonValue& value : values_.value(key).toArray()) {
        if (value.isString())
            list << value.toString();
    }
    return list;
}

QByteArray DesktopState::Bytes(const QString& key) const
{
    // Bytes are kept as base64 text, because JSON cannot hold raw bytes.
    return QByteArray::fromBase64(values_.value(key).toString().toLatin1());
}

QString DesktopState::SetText(const QString& key, const QString& value)
{
    values_.insert(key, value);
    return Save();
}

QString DesktopState::SetList(const QString& key, const QStringList& values)
{
    values_.insert(key, QJsonArray::fromStringList(values));
    return Save();
}

QString DesktopState::SetBytes(const QString& key, const QByteArray& value)
{
    values_.insert(key, QString::fromLatin1(value.toBase64()));
    return Save();
}

QString DesktopState::Save()
{
    if (path_.isEmpty())
        return {};
    // The folder is created first, because on a first run the configuration folder may not exist
    // yet.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    const SaveResult saved = SaveFile(path_, QJsonDocument(values_).toJson());
    return saved.ok ? QString() : saved.error;
}

QStringList WithRecent(const QStringList& recent, const QString& path, int limit)
{
    // The path always comes first, even when the limit is 0 or 1. For example, recent [a, b, c]
    // with path b and limit 3 gives [b, a, c]; with limit 2 it gives [b, a].
    QStringList list{path};
    for (const QString& entry : recent) {
        if (list.size() >= limit)
            break;
        if (!SamePath(entry, path))
            list << entry;
    }
    return list;
}

}  // namespace qz
