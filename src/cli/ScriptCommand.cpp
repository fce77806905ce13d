// zorvel script show FILE --model MODEL [--json] [--memory WORDS]
// zorvel script build --model MODEL --json FILE.json --out FILE.spt [--memory WORDS]
// zorvel script plot FILE --model MODEL --out FILE.svg|png [...] (ScriptPlot.h)
//
// Both load and make scripts exactly as the model's script editor does,
// through the same script document.
#include "cli/ScriptCommand.h"

#include "cli/BoardCommands.h"
#include "cli/BoardSelection.h"
#include "cli/CommandFiles.h"
#include "cli/CommandLine.h"
#include "cli/ScriptPlot.h"
#include "core/models/ModelTraits.h"
#include "core/scripts/ScriptJson.h"
#include "core/scripts/ScriptLineSummary.h"

#include "core/common/Console.h"
#include "core/common/HexText.h"
#include "core/link/CommandCodes.h"
#include "core/scripts/ScriptDocumentFactory.h"
#include "core/scripts/ScriptMessages.h"

#include <QFile>
#include <QJsonParseError>
#include <QMap>
#include <QTemporaryDir>

namespace qz::cli {

namespace {

// A board reports its script memory in two bytes; without a board the
// command takes the largest it can report.
constexpr int kDefaultMemory = 0xFFFF;

// What show and build take from the command line: json is the input file for build, asJson is the
// --json flag for show, and memory stays 65535 unless --memory is given.
struct Options {
    QString sub;
    QString file;
    QString model;
    QString json;
    QString out;
    bool asJson = false;
    int memory = kDefaultMemory;
};

// Usage problems go to the error stream with a pointer to help, and the command exits with
// EXIT_USAGE.
int Usage(CliStreams& io, const QString& what)
{
    io.err << "zorvel script: " << what << "; see zorvel script --help\n";
    return EXIT_USAGE;
}

// Reads the command line; an empty result is fine, else the problem.
QString ParseScriptOptions(const QStringList& args, Options& o)
{
    if (args.isEmpty())
        return QStringLiteral("say show, build or plot");
    o.sub = args.first();
    // plot and the board's script commands are dispatched in RunScript before this, so only show
    // and build are parsed here.
    if (o.sub != QLatin1String("show") && o.sub != QLatin1String("build"))
        return QStringLiteral("unknown script command \"%1\"").arg(o.sub);
    const bool build = o.sub == QLatin1String("build");
    CommandLine line(QStringLiteral("script"), QString(), QString());
    line.Value(QStringLiteral("model"), QStringLiteral("MODEL"), QString());
    line.Value(QStringLiteral("memory"), QStringLiteral("WORDS"), QString());
    // --json takes a file for build but is a flag for show, so each subcommand declares it
    // differently.
    if (build) {
        line.Value(QStringLiteral("json"), QStringLiteral("FILE.json"), QString());
        line.Value(QStringLiteral("out"), QStringLiteral("FILE.spt"), QString());
    } else {
        line.Flag(QStringLiteral("json"), QString());
    }
    if (!line.Parse(args.mid(1)))
        return line.Problem();
    const QStringList words = line.Positional();
    // build takes no positional word; show takes exactly one, the script file.
    if (build && !words.isEmpty())
        return QStringLiteral("unexpected \"%1\"").arg(words.first());
    if (!build && words.size() > 1)
        return QStringLiteral("unexpected \"%1\"").arg(words.at(1));
    o.file = words.value(0);
    o.model = line.Get(QStringLiteral("model"));
    if (build) {
        o.json = line.Get(QStringLiteral("json"));
        o.out = line.Get(QStringLiteral("out"));
    } else {
        o.asJson = line.Has(QStringLiteral("json"));
    }
    if (line.Has(QStringLiteral("memory"))) {
        // The value is read only after Number has accepted it as a number from 0 to 65535.
        if (!line.Number(QStringLiteral("memory"), 0, kDefaultMemory))
            return QStringLiteral("--memory takes a number of words from 0 to %1").arg(kDefaultMemory);
        o.memory = line.Get(QStringLiteral("memory")).toInt();
    }
    if (o.model.isEmpty())
        return QStringLiteral("--model is missing");
    // The model must name a script editor profile; the message lists every name there is.
    if (!ScriptProfileByName(o.model))
        return QStringLiteral("unknown model \"%1\" (one of %2)")
            .arg(o.model, ScriptProfileNames().join(QLatin1Char(' ')));
    if (!build && o.file.isEmpty())
        return QStringLiteral("the script file is missing");
    if (build && o.json.isEmpty())
        return QStringLiteral("--json FILE.json is missing");
    if (build && o.out.isEmpty())
        return QStringLiteral("--out FILE.spt is missing");
    return {};
}

// A document as the model's editor holds it when shown.
struct EditorSession {
    // doc is declared last, so data, console and messages exist before CreateScriptDocument
    // receives them; the C locale makes numbers read and print the same on every machine.
    EditorSession(const ScriptEditorProfile& profile, int memory)
        : doc(CreateScriptDocument(profile, data, console, messages))
    {
        doc->SetLocale(QLocale::c());
        doc->ShowEditor(memory);
        messages.texts.clear();  // a board without memory is told at load time
    }
    ProgramData data;
    DroppedConsole console;
    CollectedScriptMessages messages;
    std::unique_ptr<ScriptDocument> doc;
};

// The script's lines as the editor shows them, without the untouched
// working line at the end. A line that holds no word (an LED word naming no
// LED the board has) is listed too, so the count and the numbers agree.
std::vector<ScriptLineInfo> MadeLines(const ScriptDocument& doc)
{
    // Only the last line is dropped, and only when it has no words; a wordless line anywhere else
    // stays.
    std::vector<ScriptLineInfo> lines = doc.Lines();
    if (!lines.empty() && lines.back().words.isEmpty())
        lines.pop_back();
    return lines;
}

void PrintMessages(CliStreams& io, const QStringList& texts, const char* kind)
{
    // kind is a prefix such as "warning: ", or empty for plain messages.
    for (const QString& t : texts)
        io.err << "zorvel: " << kind << t << "\n";
}

void PrintText(CliStreams& io, const ScriptEditorProfile& profile, const QString& file,
               const std::vector<ScriptLineInfo>& lines)
{
    // Indexed by the motor's state from 0 to 3; any other state prints as "?".
    static const char* const kStates[] = {"OFF", "Forward", "Reverse", "Brake"};
    int words = 0;
    for (const ScriptLineInfo& l : lines)
        words += static_cast<int>(l.words.size());
    io.out << profile.name << " script " << file << ": " << lines.size() << " lines, " << words << " words\n";
    for (const ScriptLineInfo& l : lines) {
        // Times are held in tenths of a second: 25 prints as "2.5 s".
        io.out << "Line " << l.index << "  " << profile.InstructionLabel(l.instruction) << "  "
               << QString::number(l.timeTenths / 10.0, 'f', 1) << " s  " << l.words.join(QLatin1Char(' ')) << "\n";
        for (const ScriptLedInfo& led : l.leds)
            io.out << "    LED " << led.led << ": " << ScriptStyleName(led.style, profile) << ", brightness "
                   << led.brightness << ", features " << FeatureText(static_cast<std::uint16_t>(led.features)).trimmed()
                   << "\n";
        for (const ScriptMotorInfo& m : l.motors)
            io.out << "    Motor " << m.motor << ": " << (m.state >= 0 && m.state < 4 ? kStates[m.state] : "?")
                   << ", speed " << m.speed << ", sensor " << (m.sensor ? "on" : "off") << ", action " << m.action
                   << "\n";
        // Only the wait instructions have a wait event to show.
        if (l.instruction == SCRIPT_CMD_WAIT || l.instruction == SCRIPT_CMD_WAIT32)
            io.out << "    Wait event " << l.waitEvent << "\n";
    }
}

int Show(const Options& o, CliStreams& io)
{
    const ScriptEditorProfile& profile = *ScriptProfileByName(o.model);
    std::vector<ScriptLineInfo> lines;
    // LoadScriptLines prints its own errors, so its code is just passed on.
    const int loaded = LoadScriptLines(o.file, profile, o.memory, io, lines);
    if (loaded != EXIT_OK)
        return loaded;
    if (o.asJson)
        WriteScriptJson(io.out, profile.name, lines);
    else
        PrintText(io, profile, o.file, lines);
    return EXIT_OK;
}

// What reads back differently from what was given, one text per difference.
QStringList Differences(const std::vector<ScriptLineInfo>& given, const std::vector<ScriptLineInfo>& read)
{
    QStringList out;
    // Loading adds a stop line to a script without an end line: three given lines ending in a
    // non-end instruction read back as four with STOP last, and that is told as one note, not as a
    // count difference.
    const bool stopAdded = read.size() == given.size() + 1 && !given.empty() &&
                           !IsScriptEndCode(given.back().instruction) && read.back().instruction == SCRIPT_CMD_STOP;
    if (stopAdded)
        out << QStringLiteral("the script has no end line; loading it adds a stop line at %1 s")
                   .arg(QString::number(read.back().timeTenths / 10.0, 'f', 1));
    else if (given.size() != read.size())
        out << QStringLiteral("the file reads back as %1 lines, not %2").arg(read.size()).arg(given.size());
    // Only lines present in both are compared; with an added stop line that is every given line.
    for (std::size_t i = 0; i < std::min(given.size(), read.size()); ++i) {
        const ScriptLineInfo& g = given[i];
        const ScriptLineInfo& r = read[i];
        const QString place = QStringLiteral("line %1: ").arg(i + 1);
        if (g.instruction != r.instruction || g.timeTenths != r.timeTenths)
            out << place + QStringLiteral("reads back as instruction %1 at %2 tenths")
                               .arg(HexText(r.instruction, 2))
                               .arg(r.timeTenths);
        if (g.waitEvent != r.waitEvent)
            out << place + QStringLiteral("reads back with wait event %1").arg(r.waitEvent);
        // Words are compared only when the JSON gave some; lines given by fields alone are checked
        // field by field.
        if (!g.words.isEmpty() && g.words != r.words)
            out << place + QStringLiteral("the words given differ from those written (%1)")
                               .arg(r.words.join(QLatin1Char(' ')));
        // The LEDs read back are looked up by number. Each given LED must be there and equal, and
        // LEDs read back but not given are not reported.
        QMap<int, ScriptLedInfo> leds;
        for (const ScriptLedInfo& led : r.leds)
            leds.insert(led.led, led);
        for (const ScriptLedInfo& led : g.leds) {
            const auto it = leds.constFind(led.led);
            if (it == leds.cend())
                out << place + QStringLiteral("LED %1 is not in the line").arg(led.led);
            else if (!(*it == led))
                out << place + QStringLiteral("LED %1 reads back as style %2, brightness %3, features %4")
                                   .arg(led.led)
                                   .arg(it->style)
                                   .arg(it->brightness)
                                   .arg(it->features);
        }
        // Motors are checked the same way as LEDs, by motor number.
        QMap<int, ScriptMotorInfo> motors;
        for (const ScriptMotorInfo& m : r.motors)
            motors.insert(m.motor, m);
        for (const ScriptMotorInfo& m : g.motors) {
            const auto it = motors.constFind(m.motor);
            if (it == motors.cend())
                out << place + QStringLiteral("motor %1 is not in the line").arg(m.motor);
            else if (!(*it == m))
                out << place + QStringLiteral("motor %1 reads back as state %2, speed %3, sensor %4, action %5")
                                   .arg(m.motor)
                                   .arg(it->state)
                                   .arg(it->speed)
                                   .arg(it->sensor ? QStringLiteral("on") : QStringLiteral("off"))
                                   .arg(it->action);
        }
    }
    return out;
}

// The lines of the JSON file, or nothing when it cannot be used (told).
std::optional<std::vector<ScriptLineInfo>> ReadJsonLines(const Options& o, const ScriptEditorProfile& profile,
                                                         CliStreams& io)
{
    InputFile file;
    QByteArray text;
    // A file over MAX_SCRIPT_JSON_BYTES or one that cannot be read is refused, and InputFile's
    // error is printed either way.
    if (!file.Open(o.json, MAX_SCRIPT_JSON_BYTES, QStringLiteral("script's JSON file")) || !file.ReadAll(&text)) {
        io.err << "zorvel script: " << file.Error() << "\n";
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(text, &parseError);
    // The parse error and its offset are told only when parsing failed; valid JSON that is not an
    // object is just named.
    if (json.isNull() || !json.isObject()) {
        io.err << "zorvel: \"" << o.json << "\" is not a JSON object"
               << (json.isNull()
                       ? QStringLiteral(": %1 at offset %2").arg(parseError.errorString()).arg(parseError.offset)
                       : QString())
               << "\n";
        return std::nullopt;
    }
    QString error;
    // Checks the lines against the model's profile; when it gives none, error says why.
    std::optional<std::vector<ScriptLineInfo>> lines = LinesFromJson(json.object(), profile, error);
    if (!lines)
        io.err << "zorvel: " << o.json << ": " << error << "\n";
    return lines;
}

// Makes the lines in a document as the editor would and saves its file;
// false when that failed (told).
// `savedAt` is the file written: the output itself, or its copy in
// `scratch` when the output is a stream.
bool WriteScript(const Options& o, const ScriptEditorProfile& profile, const std::vector<ScriptLineInfo>& lines,
                 const QString& scratch, QString& savedAt, CliStreams& io)
{
    // The document is shown with o.memory words, as the editor would be for a board with that
    // memory.
    EditorSession session(profile, o.memory);
    ScriptControls controls = session.doc->DefaultControls();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0 && IsScriptEndCode(lines[i - 1].instruction)) {
            io.err << "zorvel: " << o.json << ": line " << i + 1 << " follows the end line " << i
                   << "; a script ends at its first end line\n";
            return false;
        }
        // When a line cannot be composed, the messages the document collected say why.
        if (!ComposeLine(*session.doc, controls, lines[i])) {
            io.err << "zorvel: " << o.json << ": line " << i + 1
                   << " cannot be added: " << session.messages.texts.join(QStringLiteral("; ")) << "\n";
            return false;
        }
    }
    // Messages from composing are dropped, so a failed save prints only what saving said.
    session.messages.texts.clear();
    QString error;
    // The lambda records whichever path SaveVia passes, and Build loads that file back.
    const bool saved = SaveVia(
        o.out,
        [&session, &savedAt](const QString& path) {
            savedAt = path;
            return session.doc->SaveFile(path);
        },
        scratch, io, &error);
    if (!saved) {
        PrintMessages(io, session.messages.texts, "");
        if (!error.isEmpty())
            io.err << "zorvel script: " << error << "\n";
        return false;
    }
    return true;
}

int Build(const Options& o, CliStreams& io)
{
    const ScriptEditorProfile& profile = *ScriptProfileByName(o.model);
    // Each step's document and JSON tree are gone before the next step
    // allocates its own: a 65,535-line script needs tens of megabytes each.
    const std::optional<std::vector<ScriptLineInfo>> lines = ReadJsonLines(o, profile, io);
    // scratch lives until Build returns, so the read-back can still open a copy kept there.
    QTemporaryDir scratch;
    QString savedAt;
    if (!lines || !WriteScript(o, profile, *lines, scratch.path(), savedAt, io))
        return EXIT_FAILED;

    // Read the file back as the editor would and say where it differs.
    EditorSession check(profile, kDefaultMemory);
    if (!check.doc->LoadFile(savedAt).done) {
        PrintMessages(io, check.messages.texts, "");
        return EXIT_FAILED;
    }
    // Differences are only warnings; build still exits 0.
    PrintMessages(io, Differences(*lines, MadeLines(*check.doc)), "warning: ");
    return EXIT_OK;
}

int RunScript(const QStringList& args, CliStreams& io)
{
    // These words go to the board's script commands and plot goes to the plotter; only show and
    // build are parsed here.
    if (!args.isEmpty() && QStringList{"store", "retrieve", "start", "halt", "reset"}.contains(args.first()))
        return RunBoardScript(args, io);
    if (!args.isEmpty() && args.first() == QLatin1String("plot"))
        return RunPlot(args.mid(1), io);
    Options options;
    const QString problem = ParseScriptOptions(args, options);
    if (!problem.isEmpty())
        return Usage(io, problem);
    return options.sub == QLatin1String("show") ? Show(options, io) : Build(options, io);
}

}  // namespace

// Loads a script file through a fresh editor document. On any failure it prints why and returns
// EXIT_FAILED, leaving lines untouched.
int LoadScriptLines(const QString& file, const ScriptEditorProfile& profile, int memory, CliStreams& io,
                    std::vector<ScriptLineInfo>& lines)
{
    EditorSession session(profile, memory);
    QTemporaryDir scratch;
    QString error;
    // Gives a path that can be loaded, within MAX_SCRIPT_FILE_BYTES, or an empty one with the
    // reason in error.
    const QString readable =
        ReadableCopy(file, MAX_SCRIPT_FILE_BYTES, QStringLiteral("script file"), scratch.path(), &error);
    if (readable.isEmpty()) {
        io.err << "zorvel script: " << error << "\n";
        return EXIT_FAILED;
    }
    if (!session.doc->LoadFile(readable).done) {
        PrintMessages(io, session.messages.texts, "");
        return EXIT_FAILED;
    }
    // Listing or drawing another model's file would show lines that mean
    // nothing. A part of a word at the end is ignored, as the file format
    // says, and told as the editor tells it.
    const ScriptLoadReport& report = session.doc->LastLoad();
    // Parts that belong to another model fail the load, and Misfit says which model the file fits.
    if (!report.foreign.empty()) {
        io.err << "zorvel: " << file << " is " << report.Misfit(profile) << "\n";
        return EXIT_FAILED;
    }
    // Messages from a successful load are printed as warnings, and the load still counts.
    PrintMessages(io, session.messages.texts, "warning: ");
    lines = MadeLines(*session.doc);
    return EXIT_OK;
}

// One command covers both the script files and the board's script; run dispatches on the first
// word.
CliCommand ScriptCommand()
{
    CliCommand command;
    command.name = QStringLiteral("script");
    command.usage = QStringLiteral("script show FILE --model MODEL [--json] [--memory WORDS]\n"
                                   "script build --model MODEL --json FILE.json --out FILE.spt [--memory WORDS]\n"
                                   "script plot FILE --model MODEL --out FILE.svg|png [--width N] [--from T] [--to T] "
                                   "[--memory WORDS] [--json]\n"
                                   "script store FILE [BOARD] [--json]\n"
                                   "script retrieve --out FILE [BOARD] [--json]\n"
                                   "script start|halt|reset [BOARD] [--json]");
    command.summary = QStringLiteral("show a script file's lines, build one from JSON lines, or draw its timeline "
                                     "(MODEL: %1); store, retrieve, start, "
                                     "halt or reset the board's script (BOARD: --usb SLOT, --port PATH [--baud N], "
                                     "--simulate MODEL)")
                          .arg(ModelTraits::CliNames(" ", " "));
    command.run = &RunScript;
    // The help captures usage and summary by value and builds its CommandLine only when asked;
    // these options are declared for the help text only, and each subcommand parses its own.
    command.help = [usage = command.usage, summary = command.summary] {
        CommandLine line(QStringLiteral("script"), usage, summary);
        line.Value(QStringLiteral("model"), QStringLiteral("MODEL"),
                   QStringLiteral("show, build, plot: the model whose script editor reads or makes the file"));
        line.Value(QStringLiteral("memory"), QStringLiteral("WORDS"),
                   QStringLiteral("show, build, plot: check against a board's script memory (65535)"));
        line.Value(QStringLiteral("out"), QStringLiteral("FILE"),
                   QStringLiteral("build, retrieve: the script file to write; plot: the picture, FILE.svg or "
                                  "FILE.png (- for standard output, SVG for plot)"));
        line.Value(QStringLiteral("width"), QStringLiteral("N"),
                   QStringLiteral("plot: the picture's width in pixels (%1 to %2, %3); its height is what the "
                                  "lanes need")
                       .arg(kPlotMinWidth)
                       .arg(kPlotMaxWidth)
                       .arg(kPlotDefaultWidth));
        line.Value(QStringLiteral("from"), QStringLiteral("T"),
                   QStringLiteral("plot: draw from T seconds on (0 to 409.5; the whole script when not given)"));
        line.Value(QStringLiteral("to"), QStringLiteral("T"), QStringLiteral("plot: draw up to T seconds"));
        // One --json entry covers both its uses: build's input file and the other subcommands'
        // JSON output.
        line.Flag(QStringLiteral("json"), QStringLiteral("build: --json FILE.json, the lines to build from (- for "
                                                         "standard input); the others: the result as JSON"));
        AddBoardOptions(line);
        return line.HelpText();
    };
    return command;
}

}  // namespace qz::cli
