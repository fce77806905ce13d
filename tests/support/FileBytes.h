#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace qz::test {

// A file's whole contents; empty when it cannot be read (tests compare it
// with what they expect, so a missing file fails there).
inline QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace qz::test
