#pragma once

// A folder of the fuzzing process's own for the entries that work on files;
// removed when the process ends.

#include <QByteArray>
#include <QString>

namespace qz::fuzz {

// A path in the scratch folder (sub-folders are made).
QString ScratchPath(const QString& relative);
// Writes a file whole; aborts when it cannot (the fuzzing itself is broken).
void WriteScratchFile(const QString& path, const QByteArray& bytes);
// A file's bytes; empty when absent.
QByteArray ReadScratchFile(const QString& path);

}  // namespace qz::fuzz
