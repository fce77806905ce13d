#pragma once

// The leftovers of interrupted saves (hex/SaveFileNames.h) for QString
// paths: QSaveFile names its copies "<name>." and six letters of both cases.

#include <QString>

namespace qz {

// True for "<fileName>." followed by six ASCII letters of both cases.
bool IsSaveFileLeftover(const QString& candidate, const QString& fileName);

// Removes the leftovers of interrupted saves of `path`; returns how many.
int RemoveSaveFileLeftovers(const QString& path);

}  // namespace qz
