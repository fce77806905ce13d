#pragma once

// A whole firmware upgrade as one operation with named phases: check the HEX
// file, restart the board in its bootloader, wait for the bootloader, query
// it, import the file, erase, program, verify, reset and wait for the board
// to come back. Every phase is bounded, Cancel() ends it between two packets
// and the end is one result whose message tells the user where the board
// stands. `zorvel flash` runs it.
//
// A file that does not check out never restarts the board. When something
// fails before anything was written, a board this run sent to its
// bootloader is reset and the result says whether it was seen coming back.

#include "core/common/Operation.h"
#include "core/firmware/UpgradeCommands.h"
#include "core/firmware/UpgradePhase.h"

#include <QByteArray>

#include <chrono>

namespace qz {

class Bootloader;
class UpgradeLink;

struct UpgradeTimeouts {
    std::chrono::milliseconds bootloaderAppears{15000};
    std::chrono::milliseconds reply{1000};
    std::chrono::milliseconds erase{UpgradeCommands::DEFAULT_ERASE_TIMEOUT};
    std::chrono::milliseconds boardReturns{15000};
};

class FirmwareUpgrade : public Operation {
    Q_OBJECT
public:
    // `hexFile`: the whole content of the HEX file.
    FirmwareUpgrade(UpgradeLink& link, Bootloader& boot, QByteArray hexFile, QObject* parent = nullptr);
    ~FirmwareUpgrade() override;

    void SetTimeouts(const UpgradeTimeouts& timeouts);
    // Leaves out erase and program: the board's memory is only compared.
    void SetVerifyOnly(bool verifyOnly) { verifyOnly_ = verifyOnly; }

    // The bootloader device left the bus. Expected after the reset; in any
    // other phase it ends the upgrade with the reason.
    void BootloaderLeft();

    UpgradePhase CurrentPhase() const { return phase_; }
    UpgradeCommands& Commands() { return commands_; }

protected:
    void OnStart() override;
    void OnStop() override;

private:
    void Enter(UpgradePhase phase);
    void Say(const QString& text);
    void WaitForBootloader();
    void Connect();
    void ImportAndWrite();
    void Erase();
    void Program();
    void Verify();
    void Reset();
    // Ends with `message`; a board this run restarted and nothing was
    // written to is sent back to its firmware first.
    void Recover(const QString& message);
    // A child ended without success: the bootloader gone is said as such.
    void ChildFailed(const OperationResult& result, const QString& message);
    QString GoneDuring(UpgradePhase phase) const;
    bool BoardBack() const;

    UpgradeLink& link_;
    Bootloader& boot_;
    UpgradeCommands commands_;
    QByteArray hexFile_;
    UpgradeTimeouts timeouts_;
    UpgradePhase phase_ = UpgradePhase::CheckFile;
    bool verifyOnly_ = false;
    bool entered_ = false;          // this run restarted the board in its bootloader
    bool bootloaderInUse_ = false;  // its replies are routed here
    bool leaveExpected_ = false;    // a reset was sent
    bool gone_ = false;             // ended because the bootloader left
    enum class BoardMemory { Untouched, Touched } board_ = BoardMemory::Untouched;
};

}  // namespace qz
