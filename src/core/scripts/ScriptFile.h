#pragma once

// Script files: headerless records of 4, 5 or 8 bytes, one per word. Read
// with a bound on the records taken; written whole or not at all.

#include <QByteArray>
#include <QString>

namespace qz {

struct ScriptFileRead {
    bool ok = false;
    QByteArray records;  // whole records only; a shorter tail is ignored
    int recordCount = 0;
    qint64 fileRecords = 0;    // records the whole file holds
    bool moreRecords = false;  // the file holds more than the bound; only the bound was read
    int trailingBytes = 0;     // bytes after the last whole record
    QString error;
};

// Reads at most `maxRecords` records of `recordSize` bytes.
ScriptFileRead ReadScriptFile(const QString& path, int recordSize, int maxRecords);

struct ScriptFileWrite {
    bool ok = false;
    QString error;
};

ScriptFileWrite WriteScriptFile(const QString& path, const QByteArray& bytes);

}  // namespace qz
