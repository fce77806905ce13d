// zorvel-plot: draws a script's timeline for `zorvel script plot`, which
// checks the words and runs it. A program of its own so that zorvel's
// other commands start without QtGui.
#include "cli/plot/PlotCommand.h"

#include <QGuiApplication>

int main(int argc, char** argv)
{
    // Pictures are drawn offscreen: no display is needed or used.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zorvel-plot"));
    return qz::cli::RunOnStandardStreams(&qz::cli::RunPlotProgram, "zorvel script plot");
}
