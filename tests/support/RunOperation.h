#pragma once

// Test helper: spins the event loop until an operation has announced its
// result (or the bound passes), the way the command-line tool runs one.

#include "common/Operation.h"

#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <optional>

namespace qz::test {

// Starts an idle operation; the announced result, or nothing when `finished`
// did not come in time. An operation that already announced its end gives its
// result.
inline std::optional<OperationResult> RunToEnd(Operation& operation,
                                               std::chrono::milliseconds bound = std::chrono::milliseconds{10000})
{
    if (operation.Announced())
        return operation.Result();
    std::optional<OperationResult> result;
    const QMetaObject::Connection connection = QObject::connect(&operation, &Operation::finished, &operation,
                                                                [&result](const OperationResult& r) { result = r; });
    if (operation.CurrentState() == Operation::State::Idle)
        operation.Start();
    (void)QTest::qWaitFor([&result] { return result.has_value(); }, static_cast<int>(bound.count()));
    QObject::disconnect(connection);
    return result;
}

}  // namespace qz::test
