/*
 * Runs a bootloader command as a chain of steps that receive the job itself. OnStart calls the
 * first step. Request sends a query and waits for the stored reply. Then runs a child operation
 * and passes its result on.
 */
#include "core/firmware/BootJob.h"

#include "core/firmware/BootFaults.h"
#include "core/firmware/Bootloader.h"
#include "core/link/CommandCodes.h"

namespace qz {

BootJob::BootJob(Bootloader& boot, QString name, Step first, QObject* parent)
    : Operation(std::move(name), parent), boot_(boot), first_(std::move(first))
{
    // A stored reply re-tests the pending wait at once: a read-back is
    // thousands of request/reply round trips.
    WakeOn(&boot_, &Bootloader::replyReceived);
}

void BootJob::OnStart()
{
    first_(*this);
}

void BootJob::Request(std::uint8_t command, std::chrono::milliseconds bound, std::function<void()> answered,
                      std::function<void(const QString& why)> unanswered)
{
    // The expected command is set before the send, so it is already in place when a reply arrives.
    boot_.Expect(command);
    // Any command other than the extended query sends the plain query.
    const bool sent = command == BOOT_EXTENDED_QUERY ? boot_.QueryExtendedInfo() : boot_.QueryDevice();
    if (!sent) {
        // When the send fails, there is no wait: unanswered runs at once with the reason.
        unanswered(NotSentText(boot_));
        return;
    }
    WaitFor([this] { return boot_.BootReplyReceived; }, bound, std::move(answered),
            [unanswered = std::move(unanswered), bound] { unanswered(NoReplyText(bound)); });
}

void BootJob::Then(std::unique_ptr<Operation> child, std::function<void(const OperationResult&)> next)
{
    // Ownership of the child moves to RunChild.
    RunChild(child.release(), std::move(next));
}

}  // namespace qz
