#pragma once

// Test helper: spins the event loop until an operation has announced its
// result (or the bound passes), the way the command-line tool runs one.

#include "core/common/Operation.h"

#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <optional>

namespace qz::test {

// Starts an idle operation; the announced result, or nothing when `finished`
// did not come in time. An operation that already announced its end gives its
// result.
//
// A local event loop, not QTest::qWaitFor: that sleeps 10 ms whenever no
// event is pending, and a read-back is thousands of request/reply turns.
inline std::optional<OperationResult> RunToEnd(Operation& operation,
                                               std::chrono::milliseconds bound = std::chrono::milliseconds{10000})
{
    if (operation.Announced())
        return operation.Result();
    std::optional<OperationResult> result;
    QEventLoop loop;
    const QMetaObject::Connection connection =
        QObject::connect(&operation, &Operation::finished, &loop, [&result, &loop](const OperationResult& r) {
            result = r;
            loop.quit();
        });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(bound);
    if (operation.CurrentState() == Operation::State::Idle)
        operation.Start();
    if (!result)
        loop.exec();
    QObject::disconnect(connection);
    return result;
}

}  // namespace qz::test
