#pragma once

// The one way the tool writes a file the user keeps (settings, script files,
// the serial-number list, records, udev rules, published ports, HEX
// images). Callers hand over the whole content; it is written to a copy
// beside the file ("<name>." and six letters of both cases, so the next save
// removes the copy a killed run left), synced, and renamed over the file.
// Every step is checked: a failed write, sync, close or rename leaves the
// file exactly as it was, removes the copy and returns the system's reason
// ("No space left on device").
//
// - A symbolic link is followed: the file it names is replaced and the link
//   stays a link.
// - A target that exists and is not a regular file (a terminal, a FIFO, a
//   device, /dev/stdout) is written into, never replaced.
// - A folder is refused.
// - An existing file keeps its permissions.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace qz {

enum class SaveStep {
    None,
    Read,    // AppendToFile: what the file holds
    Create,  // the copy (or the stream written into)
    Write,
    Sync,
    Close,  // nothing is buffered in the process; a network file system reports unwritten data here
    Rename,
};

struct SaveResult {
    bool ok = false;
    SaveStep failedAt = SaveStep::None;
    // The system's reason, as strerror words it; empty when ok.
    QString error;
};

// Makes one step fail as if the system had answered `error` (an errno
// value); a write fails after half of the bytes. For tests.
struct SaveFault {
    SaveStep step = SaveStep::None;
    int error = 0;
};

// Replaces the content of `path` with `bytes` (creates the file when it is
// missing; its folder must exist).
SaveResult SaveFile(const QString& path, QByteArrayView bytes, SaveFault fault = {});

// Adds `bytes` at the end of `path` (records kept line by line). A regular
// file is saved whole through SaveFile, so a failure leaves every earlier
// line as it was; a stream gets the bytes.
SaveResult AppendToFile(const QString& path, QByteArrayView bytes, SaveFault fault = {});

}  // namespace qz
