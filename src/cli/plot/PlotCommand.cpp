/*
 * Runs the zorvel-plot program, which draws a script's timeline as an SVG or PNG picture. It
 * handles --version and --help first, then parses the plot options and loads the script lines for
 * the chosen model. It builds a ScriptTimeline from those lines and picks the time range.
 * TimelinePicture renders the timeline into bytes, which are written to the output. A result
 * follows, as JSON or as a one-line summary.
 */
#include "cli/plot/PlotCommand.h"

#include "cli/CommandFiles.h"
#include "cli/CommandOutput.h"
#include "cli/ScriptCommand.h"
#include "cli/ScriptPlot.h"
#include "cli/plot/TimelinePicture.h"
#include "core/common/Version.h"
#include "core/scripts/ScriptEditorProfile.h"
#include "core/scripts/ScriptTimeline.h"
#include "render/TimelinePainter.h"

#include <QFileInfo>
#include <QJsonObject>

#include <algorithm>

namespace qz::cli {

namespace {

// A timeline with no end mark is "open"; a restart mark is "restart", and any other kind of end
// mark counts as "stop".
QString EndName(const ScriptTimeline& timeline)
{
    if (!timeline.End())
        return QStringLiteral("open");
    return timeline.End()->kind == TimelineMarkKind::Restart ? QStringLiteral("restart") : QStringLiteral("stop");
}

}  // namespace

int RunPlotProgram(const QStringList& args, CliStreams& io)
{
    // Run by itself: what it is, and the script command's help.
    if (args.value(0) == QLatin1String("--version")) {
        // --version is honoured only as the first word; --help and -h are honoured anywhere.
        io.out << "zorvel-plot " << ProgramVersion() << "\n";
        return EXIT_OK;
    }
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        io.out << "zorvel-plot draws the timeline picture of a script file for zorvel script plot, which runs it\n"
                  "with the same words.\n\n"
               << ScriptCommand().help();
        return EXIT_OK;
    }
    PlotOptions o;
    const QString problem = ParsePlotOptions(args, o);
    if (!problem.isEmpty()) {
        // Errors name "zorvel script", since that is the command users type; this program is run
        // on its behalf.
        io.err << "zorvel script: " << problem << "; see zorvel script --help\n";
        return EXIT_USAGE;
    }
    CommandOutput output(io, QStringLiteral("script plot"), o.json);
    const ScriptEditorProfile& profile = *ScriptProfileByName(o.model);
    std::vector<ScriptLineInfo> lines;
    // The loader returns an exit code, and anything other than EXIT_OK is passed on unchanged with
    // a note that the file cannot be drawn.
    const int loaded = LoadScriptLines(o.file, profile, o.memory, io, lines);
    if (loaded != EXIT_OK)
        return output.Told(loaded, QStringLiteral("%1 cannot be drawn").arg(o.file));

    const ScriptTimeline timeline = ScriptTimeline::Build(lines, profile);
    // --from alone: up to the end (at least a second); neither: the whole script.
    const double from = o.from.value_or(0);
    // Times are in tenths, so from + 10 is one second. With --from 50 and a default end of 40, the
    // range becomes 50 to 60. With neither option, to is 0, so the picture's to ≤ from rule draws
    // the whole script.
    const double to = o.to ? *o.to : (o.from ? std::max(TimelinePainter::DefaultEnd(timeline), from + 10) : 0);
    const TimelinePicture picture(timeline, o.width, from, to);
    const QString title = QStringLiteral("%1 script %2").arg(profile.boardName, QFileInfo(o.file).fileName());
    // Only the SVG carries a title; the PNG has none.
    const QByteArray bytes = o.png ? picture.Png() : picture.Svg(title);
    // Empty bytes mean the image could not be made. The size is reported because a large width or
    // a tall timeline is the likely cause.
    if (bytes.isEmpty())
        return output.Fail(EXIT_FAILED, QStringLiteral("the picture of %1 × %2 pixels could not be made")
                                            .arg(picture.Size().width())
                                            .arg(picture.Size().height()));
    QString error;
    if (!WriteOutput(o.out, bytes, io, &error))
        return output.Fail(EXIT_FAILED, error);

    // The picture's range may differ from the one asked for, so the seconds reported are taken
    // from the picture itself. Dividing by 10 turns tenths into seconds.
    const QJsonObject result{{QStringLiteral("file"), o.file},
                             {QStringLiteral("model"), profile.name},
                             {QStringLiteral("out"), o.out},
                             {QStringLiteral("format"), o.png ? QStringLiteral("png") : QStringLiteral("svg")},
                             {QStringLiteral("width"), picture.Size().width()},
                             {QStringLiteral("height"), picture.Size().height()},
                             {QStringLiteral("lines"), static_cast<int>(lines.size())},
                             {QStringLiteral("from_s"), picture.From() / 10},
                             {QStringLiteral("to_s"), picture.To() / 10},
                             {QStringLiteral("duration_s"), timeline.Duration() / 10.0},
                             {QStringLiteral("end"), EndName(timeline)}};
    // A picture on standard output has it to itself.
    const QString human = o.out == QLatin1String("-") ? QString()
                                                      : QStringLiteral("%1: %2 x %3 pixels, %4 lines, %5 s")
                                                            .arg(o.out)
                                                            .arg(picture.Size().width())
                                                            .arg(picture.Size().height())
                                                            .arg(lines.size())
                                                            .arg(QString::number(timeline.Duration() / 10.0, 'f', 1));
    return output.Done(result, human);
}

}  // namespace qz::cli
