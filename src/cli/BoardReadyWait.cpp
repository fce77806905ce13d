/*
 * An Operation that succeeds as soon as ready_ returns true, and fails with the given message if
 * bound_ passes first; the base class's WaitFor does the rechecking and timing.
 */
#include "cli/BoardReadyWait.h"

namespace qz::cli {

BoardReadyWait::BoardReadyWait(std::function<bool()> ready, std::chrono::milliseconds bound, QString timeoutMessage,
                               QObject* parent)
    : Operation(QStringLiteral("Board ready"), parent)
    , ready_(std::move(ready))
    , bound_(bound)
    , timeoutMessage_(std::move(timeoutMessage))
{
}

void BoardReadyWait::OnStart()
{
    SetPhase(QStringLiteral("wait for the board"));
    WaitFor(
        ready_, bound_, [this] { Succeed(); }, [this] { Fail(timeoutMessage_); });
}

}  // namespace qz::cli
