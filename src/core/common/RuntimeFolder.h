#pragma once

#include <QString>

namespace qz {

// The user's runtime folder (XDG_RUNTIME_DIR on Linux), where the programs
// keep their locks, sockets and published ports. Under sudo or cron the
// variable is unset or names another user's folder, and QStandardPaths
// would say so on stderr; a private folder of our own (mode 0700) in the
// temporary folder serves then, silently, the same for every program.
QString RuntimeFolder();

// Points XDG_RUNTIME_DIR at RuntimeFolder() when it names no folder of this
// user, before a QGuiApplication looks for it: Qt's own look-ups (the
// platform plugins') then find the same private folder, quietly.
void ExportRuntimeFolder();

}  // namespace qz
