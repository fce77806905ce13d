#pragma once

// A bootloader command written as a list of steps. The first step is given
// at construction; each step sends a request and waits for its reply, runs
// a child operation (ProgramRegion, ReadBack, another job) or decides the
// result, and names the step that follows. UpgradeCommands builds the upgrade
// window's commands from it, so each reads top to bottom in one place.
//
// Steps capture the job by reference: they run only while it runs (the base
// drops pending steps when it ends or is destroyed).

#include "core/common/Operation.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace qz {

class Bootloader;

class BootJob : public Operation {
    Q_OBJECT
public:
    using Step = std::function<void(BootJob&)>;

    BootJob(Bootloader& boot, QString name, Step first, QObject* parent = nullptr);

    Bootloader& Boot() { return boot_; }

    // The steps' hands on the base.
    using Operation::Fail;
    using Operation::ReportProgress;
    using Operation::SetPhase;
    using Operation::Succeed;
    using Operation::WaitFor;

    // Sends Query or Extended query and runs `answered` once its reply is
    // stored, or `unanswered` with the reason (no reply within `bound`, the
    // request could not be sent).
    void Request(std::uint8_t command, std::chrono::milliseconds bound, std::function<void()> answered,
                 std::function<void(const QString& why)> unanswered);
    // Runs `child` as the next step; `next` gets its result (not called when
    // this job is cancelled or aborted meanwhile: the child ends with it).
    void Then(std::unique_ptr<Operation> child, std::function<void(const OperationResult&)> next);

protected:
    void OnStart() override;

private:
    Bootloader& boot_;
    Step first_;
};

}  // namespace qz
