/*
 * Checks the words of "script plot" in this process, then runs the drawing program that sits
 * beside the running executable, passing it the same arguments. ParsePlotOptions fills a
 * PlotOptions and returns the first problem it finds as text, or an empty string when there is
 * none. RunPlot calls it first, so a usage error ends the command before any child process exists.
 * It then shares its output, error and input streams with the child and answers with the child's
 * exit code. Tenths turns a seconds value into tenths, limited to the last time stamp.
 */
#include "cli/ScriptPlot.h"

#include "cli/CommandLine.h"
#include "core/scripts/ScriptEditorProfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <cmath>

namespace qz::cli {

namespace {

// The largest time stamp: 409.5 s.
constexpr int kLastTenth = 4095;

// "12.5" seconds as tenths; nothing when it is no time a script has.
std::optional<int> Tenths(const QString& text)
{
    // The limit check sits before rounding, so values that round to 4095 still pass: "409.54"
    // gives 4095.4, which is within 4095.5 and rounds to 4095, while "409.56" gives 4095.6 and is
    // refused. Text that is not a number, infinity and NaN are all refused before the range test.
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds < 0 || seconds * 10 > kLastTenth + 0.5)
        return std::nullopt;
    return static_cast<int>(std::lround(seconds * 10));
}

}  // namespace

QString ParsePlotOptions(const QStringList& args, PlotOptions& o)
{
    // The options are declared here only so the words can be checked, which is why their help
    // texts are empty.
    CommandLine line(QStringLiteral("script"), QString(), QString());
    line.Value(QStringLiteral("model"), QStringLiteral("MODEL"), QString());
    line.Value(QStringLiteral("memory"), QStringLiteral("WORDS"), QString());
    line.Value(QStringLiteral("out"), QStringLiteral("FILE"), QString());
    line.Value(QStringLiteral("width"), QStringLiteral("N"), QString());
    line.Value(QStringLiteral("from"), QStringLiteral("T"), QString());
    line.Value(QStringLiteral("to"), QStringLiteral("T"), QString());
    line.Flag(QStringLiteral("json"), QString());
    if (!line.Parse(args))
        return line.Problem();
    const QStringList words = line.Positional();
    // Only one positional word is allowed, the script file, and the first extra word is named in
    // the message.
    if (words.size() > 1)
        return QStringLiteral("unexpected \"%1\"").arg(words.at(1));
    o.file = words.value(0);
    o.model = line.Get(QStringLiteral("model"));
    o.out = line.Get(QStringLiteral("out"));
    o.json = line.Has(QStringLiteral("json"));
    // The checks run in a fixed order, so a missing file is reported before a missing or unknown
    // model.
    if (o.file.isEmpty())
        return QStringLiteral("the script file is missing");
    if (o.model.isEmpty())
        return QStringLiteral("--model is missing");
    // The model must name a known script profile, and the message lists every accepted name.
    if (!ScriptProfileByName(o.model))
        return QStringLiteral("unknown model \"%1\" (one of %2)")
            .arg(o.model, ScriptProfileNames().join(QLatin1Char(' ')));
    if (o.out.isEmpty())
        return QStringLiteral("--out FILE.svg or FILE.png is missing");
    // The suffix is the text after the last dot, lowercased, so "Out.PNG" counts as a PNG file.
    const QString suffix = o.out.section(QLatin1Char('.'), -1).toLower();
    // With "-" the SVG picture goes to standard output. --json is refused there because its answer
    // would share that same stream.
    if (o.out == QLatin1String("-")) {
        o.png = false;
        if (o.json)
            return QStringLiteral("--json answers on standard output, where --out - puts the picture");
    } else if (suffix == QLatin1String("png") || suffix == QLatin1String("svg")) {
        o.png = suffix == QLatin1String("png");
    } else {
        return QStringLiteral("--out names an .svg or a .png file (or - for SVG on standard output)");
    }
    if (line.Has(QStringLiteral("width"))) {
        // Number gives nothing for text that is not a number or that falls outside 200 to 20000,
        // and both cases get the same message.
        const std::optional<int> width = line.Number(QStringLiteral("width"), kPlotMinWidth, kPlotMaxWidth);
        if (!width)
            return QStringLiteral("--width takes a number of pixels from %1 to %2")
                .arg(kPlotMinWidth)
                .arg(kPlotMaxWidth);
        o.width = *width;
    }
    if (line.Has(QStringLiteral("memory"))) {
        // Without --memory, the default of 0xFFFF words from PlotOptions stays in place.
        const std::optional<int> memory = line.Number(QStringLiteral("memory"), 0, 0xFFFF);
        if (!memory)
            return QStringLiteral("--memory takes a number of words from 0 to 65535");
        o.memory = *memory;
    }
    // --from and --to share one parse. The conditional picks which optional receives the tenths.
    for (const char* name : {"from", "to"}) {
        const QString key = QString::fromLatin1(name);
        if (!line.Has(key))
            continue;
        const std::optional<int> tenths = Tenths(line.Get(key));
        if (!tenths)
            return QStringLiteral("--%1 takes seconds from 0 to 409.5").arg(key);
        (key == QLatin1String("from") ? o.from : o.to) = *tenths;
    }
    // The order is checked only when both bounds are given. Equal bounds such as 10 and 10 are
    // refused, because they would leave an empty window.
    if (o.from && o.to && *o.from >= *o.to)
        return QStringLiteral("--from must come before --to");
    return {};
}

int RunPlot(const QStringList& args, CliStreams& io)
{
    PlotOptions options;
    const QString problem = ParsePlotOptions(args, options);
    if (!problem.isEmpty()) {
        io.err << "zorvel script: " << problem << "; see zorvel script --help\n";
        return EXIT_USAGE;
    }
    // The drawing program writes to the same streams and reads the same
    // standard input (a script given as "-").
    io.out.flush();
    io.err.flush();
    QProcess plot;
    // The child's output and error go straight to this process's streams, and it reads this
    // process's standard input.
    plot.setProcessChannelMode(QProcess::ForwardedChannels);
    plot.setInputChannelMode(QProcess::ForwardedInputChannel);
    // The program is looked up only in the executable's own directory, never on PATH.
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kPlotProgram));
    // The original arguments are passed on unchanged, so the child parses exactly the words that
    // were checked here.
    plot.start(program, args);
    if (!plot.waitForStarted(-1)) {
        io.err << "zorvel script plot: cannot start " << program << ": " << plot.errorString() << "\n";
        return EXIT_FAILED;
    }
    plot.waitForFinished(-1);
    // After a crash the exit code carries no meaning, so a fixed failure code is returned in its
    // place.
    if (plot.exitStatus() != QProcess::NormalExit) {
        io.err << "zorvel script plot: " << kPlotProgram << " ended without finishing: " << plot.errorString() << "\n";
        return EXIT_FAILED;
    }
    return plot.exitCode();
}

}  // namespace qz::cli
