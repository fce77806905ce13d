#pragma once

// What the desktop program remembers for its user between runs: the folder
// last used for script files, the recent script files of each editor, the
// serial port last opened and the places of the resizable windows. One small
// JSON file in the per-user configuration folder, saved whole through the
// checked save path after each change; a missing or damaged file is an
// empty state (nothing here is worth a warning at start).

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace qz {

inline const QString DESKTOP_STATE_FILE_NAME = QStringLiteral("QuarnZorvel-desktop.json");

class DesktopState {
public:
    // `path` empty: remembered for this run only.
    explicit DesktopState(QString path = {});

    QString Text(const QString& key) const;
    QStringList List(const QString& key) const;
    QByteArray Bytes(const QString& key) const;
    // Each stores the value and saves the file; the error text is empty
    // when saved (or when there is no file to save).
    QString SetText(const QString& key, const QString& value);
    QString SetList(const QString& key, const QStringList& values);
    QString SetBytes(const QString& key, const QByteArray& value);

    QString Path() const { return path_; }

private:
    QString Save();

    QString path_;
    QJsonObject values_;
};

// A most-recently-used list: `path` first, then the others in their order,
// at most `limit` entries (paths compared as the file system does).
QStringList WithRecent(const QStringList& recent, const QString& path, int limit);

}  // namespace qz
