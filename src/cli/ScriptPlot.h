#pragma once

// zorvel script plot FILE --model MODEL --out FILE.svg|png [--width N]
//                    [--from T] [--to T] [--memory WORDS] [--json]
//
// The timeline picture of a script file. Drawing needs QtGui, which costs
// every command of zorvel its start-up when linked in, so zorvel checks the
// words and hands the drawing to the program zorvel-plot beside it.

#include "cli/CliCommand.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qz::cli {

inline constexpr int kPlotDefaultWidth = 1200;
inline constexpr int kPlotMinWidth = 200;
inline constexpr int kPlotMaxWidth = 20000;

struct PlotOptions {
    QString file;
    QString model;
    QString out;
    bool json = false;
    bool png = false;  // else SVG (also for "-")
    int width = kPlotDefaultWidth;
    std::optional<int> from;  // tenths
    std::optional<int> to;
    int memory = 0xFFFF;
};

// Reads the words after "script plot"; empty, or what is wrong with them.
QString ParsePlotOptions(const QStringList& args, PlotOptions& options);

// zorvel's side: checks the words (exit 2 before anything is written), then
// runs zorvel-plot with them and answers with its exit code.
int RunPlot(const QStringList& args, CliStreams& io);

// The drawing program's name, found beside zorvel.
inline constexpr const char* kPlotProgram = "zorvel-plot";

}  // namespace qz::cli
