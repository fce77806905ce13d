#pragma once

// Files the commands read and write, the way a careful Unix tool treats
// them: "-" is standard input or output; an input is read with a bound that
// fits what it can be, and a FIFO or a device as input is read as a stream,
// never waited on for a writer; an output that is a device or a FIFO is
// written into, a regular file is replaced whole.

#include "cli/CliCommand.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>

class QFile;

namespace qz::cli {

// The name that stands for standard input or output.
inline const QString STDIO_NAME = QStringLiteral("-");

// Generous bounds: far beyond any real file of its kind, far below what
// would exhaust memory. A HEX file for the largest program memory of these
// boards is well under a megabyte.
inline constexpr qint64 MAX_HEX_FILE_BYTES = qint64{64} << 20;
// A script of 65,535 words is half a megabyte; its JSON form some megabytes.
inline constexpr qint64 MAX_SCRIPT_FILE_BYTES = qint64{1} << 20;
inline constexpr qint64 MAX_SCRIPT_JSON_BYTES = qint64{64} << 20;
inline constexpr qint64 MAX_SETTINGS_FILE_BYTES = qint64{4} << 20;
// A serial-number list keeps a line per number handed out.
inline constexpr qint64 MAX_SERIAL_LIST_BYTES = qint64{64} << 20;

// "1.5 MiB", "300 bytes".
QString SizeText(qint64 bytes);

// An input file opened for reading. Reads past the bound fail with a text
// that names the bound.
class InputFile {
public:
    InputFile();
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // `what` names the kind of file in messages ("HEX file"). False with
    // Error() when it cannot be opened, is a folder, or is a regular file
    // larger than `limit`.
    bool Open(const QString& path, qint64 limit, const QString& what);
    // Everything up to the bound; false with Error() when reading fails or
    // the input is larger.
    bool ReadAll(QByteArray* contents);

    // Reads fail once more than the bound came.
    QIODevice& Device();
    // The name as messages show it: the path, or "standard input".
    QString Shown() const;
    const QString& Error() const { return error_; }

private:
    class Bounded;
    std::unique_ptr<QFile> file_;
    std::unique_ptr<Bounded> bounded_;
    QString path_;
    QString error_;
};

// Writes `bytes` to the output named on the command line: "-" is standard
// output (io.out's device), a device or a FIFO is written into, a regular
// file is replaced whole or not at all. False with `error` (the system's
// reason) otherwise.
bool WriteOutput(const QString& path, const QByteArray& bytes, CliStreams& io, QString* error);

// A file the core reads by its name (script files, settings): a regular
// file is checked against the bound and used where it is; standard input, a
// FIFO or a device is read (bounded, without waiting for a writer) into a
// copy in `scratch`, whose name is returned. Empty with `error` otherwise.
QString ReadableCopy(const QString& path, qint64 limit, const QString& what, const QString& scratch, QString* error);

// Saves through `save` (which writes a file by its name, as the core's
// documents do, through the one save path); for standard output the file
// is made in `scratch` and its bytes written there. False with `error` when writing the output failed (`save`'s own
// failures are told by it and give false too).
bool SaveVia(const QString& path, const std::function<bool(const QString& file)>& save, const QString& scratch,
             CliStreams& io, QString* error);

// A file read and rewritten in place (the serial-number list): what is
// wrong with it as such, or empty (a missing file is fine).
QString RewrittenFileProblem(const QString& path, qint64 limit, const QString& what);

// Text from a file or a board, safe to print on a terminal: control
// characters (C0, DEL, C1) are shown as \xNN, so nothing in them can move
// the cursor or start an escape sequence.
QString Printable(const QString& text);

}  // namespace qz::cli
