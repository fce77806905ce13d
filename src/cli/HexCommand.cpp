#include "cli/HexCommand.h"

#include "hex/HexCommandLine.h"
#include "hex/HexImageCommand.h"

#include <string>
#include <vector>

namespace qz::cli {

namespace {

// The command itself lives in hex/ (the front program `zorvel` runs it
// without Qt); here it answers through the command table's streams.
class StreamOutput : public HexCommandOutput {
public:
    explicit StreamOutput(CliStreams& io) : io_(io) {}
    void Out(std::string_view utf8) override { io_.out << QString::fromUtf8(utf8.data(), Size(utf8)); }
    void Err(std::string_view utf8) override { io_.err << QString::fromUtf8(utf8.data(), Size(utf8)); }

private:
    static qsizetype Size(std::string_view text) { return static_cast<qsizetype>(text.size()); }
    CliStreams& io_;
};

int RunHex(const QStringList& args, CliStreams& io)
{
    std::vector<std::string> words;
    words.reserve(static_cast<std::size_t>(args.size()));
    for (const QString& arg : args)
        words.push_back(arg.toStdString());
    StreamOutput output(io);
    return RunHexCommand(words, output);
}

}  // namespace

CliCommand HexCommand()
{
    CliCommand command;
    command.name = QStringLiteral("hex");
    command.usage = QString::fromUtf8(HEX_USAGE);
    command.summary = QString::fromUtf8(HEX_SUMMARY);
    command.run = &RunHex;
    command.help = [] { return QString::fromUtf8(HEX_HELP); };
    command.needsApplication = false;  // reads and writes files only
    return command;
}

}  // namespace qz::cli
