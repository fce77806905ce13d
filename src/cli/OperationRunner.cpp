#include "cli/OperationRunner.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <functional>

namespace qz::cli {

namespace {

// Leaves the application's event loop, but only from its own level: exit()
// also ends every loop nested inside it, and a job of the session that still
// waits in one would take that for its own end.
void ExitFromTopLevel()
{
    if (QThread::currentThread()->loopLevel() <= 1) {
        QCoreApplication::exit(0);
        return;
    }
    QTimer::singleShot(std::chrono::milliseconds(5), &ExitFromTopLevel);
}

}  // namespace

OperationResult RunOperation(Operation& operation)
{
    if (operation.Announced())
        return operation.Result();
    // `finished` always comes from the event loop, never from Start(), so the
    // loop below is running when it asks to stop.
    const QMetaObject::Connection done =
        QObject::connect(&operation, &Operation::finished, &operation, [] { ExitFromTopLevel(); });
    if (operation.CurrentState() == Operation::State::Idle)
        operation.Start();
    QCoreApplication::exec();
    QObject::disconnect(done);
    return operation.Result();
}

}  // namespace qz::cli
