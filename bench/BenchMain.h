#pragma once

// The main() of a benchmark that needs a Qt application object: the event
// loop for what runs on it, and for windows an offscreen platform unless
// the caller chose one.

#include <QByteArray>
#include <QtGlobal>

#include <benchmark/benchmark.h>

namespace qz::bench {

template <typename Application>
int RunBenchmarks(int argc, char** argv)
{
    if constexpr (requires { Application::platformName(); }) {  // a GUI application
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace qz::bench
