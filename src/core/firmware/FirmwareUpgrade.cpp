/*
 * Runs a firmware upgrade as a chain of phases, each started from the success callback of the one
 * before. Queries, erase, program and verify are child operations built by UpgradeCommands and run
 * with RunChild. Waits for devices to appear go through WaitFor with a time-out. Flags record
 * whether this run restarted the board, whether bootloader replies are routed here, whether the
 * bootloader's departure is expected and whether board memory was touched; they choose the final
 * message and whether Recover resets the board. Reply routing is installed once the bootloader
 * appears and removed when the operation finishes or is destroyed.
 */
#include "core/firmware/FirmwareUpgrade.h"

#include "core/firmware/BootFaults.h"
#include "core/firmware/Bootloader.h"
#include "core/firmware/HexImport.h"
#include "core/firmware/UpgradeConsole.h"
#include "core/firmware/UpgradeData.h"
#include "core/firmware/UpgradeLink.h"

#include <QBuffer>

namespace qz {

FirmwareUpgrade::FirmwareUpgrade(UpgradeLink& link, Bootloader& boot, QByteArray hexFile, QObject* parent)
    : Operation(tr("Firmware upgrade"), parent), link_(link), boot_(boot), commands_(boot), hexFile_(std::move(hexFile))
{
    // The bootloader's replies are ours only while the upgrade runs.
    connect(this, &Operation::finished, this, [this] {
        // Routing is removed only if this run installed it, so a routing set up elsewhere is left
        // alone.
        if (bootloaderInUse_)
            link_.SetBootloaderMode(nullptr);
        bootloaderInUse_ = false;
    });
}

FirmwareUpgrade::~FirmwareUpgrade()
{
    // Children hold the bootloader and the commands: they end first.
    qDeleteAll(findChildren<Operation*>(Qt::FindDirectChildrenOnly));
    // This runs after the children are deleted, so none of them can still be waiting on a reply.
    if (bootloaderInUse_)
        link_.SetBootloaderMode(nullptr);
}

void FirmwareUpgrade::SetTimeouts(const UpgradeTimeouts& timeouts)
{
    timeouts_ = timeouts;
    // The reply time-out is handed to the bootloader and the erase time-out to the commands. The
    // two device waits are read from timeouts_ when WaitFor starts.
    boot_.SetReplyTimeout(timeouts.reply);
    commands_.SetEraseTimeout(timeouts.erase);
}

void FirmwareUpgrade::Say(const QString& text)
{
    boot_.Console().AddUpgradeLine(text, UpgradeLineKind::Normal);
}

void FirmwareUpgrade::Enter(UpgradePhase phase)
{
    phase_ = phase;
    // phase_ is kept alongside the shown name because GoneDuring words its message by it.
    SetPhase(UpgradePhaseName(phase));
}

bool FirmwareUpgrade::BoardBack() const
{
    // Both tests are needed: the bootloader device must have left the bus and the normal board
    // must be present again.
    return !link_.BootloaderAttached() && link_.BoardAttached();
}

QString FirmwareUpgrade::GoneDuring(UpgradePhase phase) const
{
    const QString what = tr("The bootloader left the USB bus during %1").arg(UpgradePhaseName(phase));
    // In a verify-only run, Erase never marks the board touched, so a bootloader lost during
    // Verify reports that nothing was written.
    if (board_ == BoardMemory::Untouched)
        return what + tr("; nothing was written.");
    if (phase == UpgradePhase::Verify && !verifyOnly_)
        return what + tr("; the new firmware was written but not verified. Plug the board in again "
                         "and verify it.");
    return what + tr("; the board's firmware is incomplete. Plug the board in again (it should start "
                     "in its bootloader) and run the upgrade again.");
}

void FirmwareUpgrade::BootloaderLeft()
{
    // Departures are ignored when the operation is not running, when replies were never routed
    // here, or after a reset was sent on purpose.
    if (!IsRunning() || !bootloaderInUse_ || leaveExpected_)
        return;
    // gone_ is set before Abort, and OnStop returns early when it is set, so no reset is sent to a
    // device that has left.
    gone_ = true;
    Say(GoneText());
    Abort(GoneDuring(phase_));
}

void FirmwareUpgrade::OnStop()
{
    if (gone_ || !link_.BootloaderAttached())
        return;
    // Cancelled: the board is left where it can be used.
    if (board_ == BoardMemory::Untouched && entered_ && bootloaderInUse_) {
        // A cancelled run that restarted the board itself and wrote nothing sends it back to its
        // firmware. The reset's result is not checked.
        Say(tr("Leaving the bootloader: the board is told to restart with its present firmware."));
        leaveExpected_ = true;
        boot_.ResetDevice();
    } else if (board_ == BoardMemory::Touched) {
        Say(tr("The board stays in its bootloader; run the upgrade again."));
    }
}

void FirmwareUpgrade::OnStart()
{
    // Every flag is cleared so that a rerun of the same object starts clean.
    entered_ = false;
    leaveExpected_ = false;
    gone_ = false;
    board_ = BoardMemory::Untouched;

    // The whole file is checked before the board is touched: a corrupt file
    // must never leave a board waiting in its bootloader.
    Enter(UpgradePhase::CheckFile);
    {
        QBuffer file(&hexFile_);
        file.open(QIODevice::ReadOnly);
        HexImporter checker(boot_.Data(), boot_.Console());
        // A badLine above zero means a line was rejected; zero means the file parsed but held no
        // data.
        if (!checker.CheckHexFile(file)) {
            const HexImporter::Summary& read = checker.LastImport();
            Fail(read.badLine > 0
                     ? tr("The HEX file was rejected at line %1; the board was not touched.").arg(read.badLine)
                     : tr("The HEX file holds no data; the board was not touched."));
            return;
        }
    }

    Enter(UpgradePhase::EnterBootloader);
    if (link_.BootloaderAttached()) {
        // entered_ stays false here, so Recover will leave a board that was already in its
        // bootloader where it is.
        Say(tr("The board is already running its bootloader."));
    } else {
        if (!link_.BoardAttached()) {
            Fail(tr("No board is connected by USB."));
            return;
        }
        if (!link_.EnterBootloader()) {
            Fail(tr("The firmware update request could not be sent to the board."));
            return;
        }
        entered_ = true;
        Say(tr("The board restarts in its bootloader..."));
    }
    WaitForBootloader();
}

void FirmwareUpgrade::WaitForBootloader()
{
    Enter(UpgradePhase::WaitForBootloader);
    // If the bootloader does not appear in time, the last callback fails the run; no reply routing
    // has been installed by then.
    WaitFor(
        [this] { return link_.BootloaderAttached(); }, timeouts_.bootloaderAppears,
        [this] {
            // Replies are routed to the bootloader before the first query goes out, so its answer
            // reaches OnBootPacketRx.
            link_.SetBootloaderMode(&boot_);
            bootloaderInUse_ = true;
            Connect();
        },
        [this] {
            const QString message =
                tr("Time-out: the bootloader did not appear within %1 ms.").arg(timeouts_.bootloaderAppears.count());
            Say(message);
            Fail(message);
        });
}

void FirmwareUpgrade::Connect()
{
    // BeginConnect comes before the two queries and FinishConnect after both succeed;
    // FinishConnect fills `why` when it refuses.
    commands_.BeginConnect();
    Enter(UpgradePhase::Query);
    RunChild(commands_.Query().release(), [this](const OperationResult& queried) {
        if (!queried.Succeeded()) {
            ChildFailed(queried, tr("The bootloader did not answer its query."));
            return;
        }
        Enter(UpgradePhase::ExtendedQuery);
        RunChild(commands_.ExtendedQuery().release(), [this](const OperationResult& extended) {
            if (!extended.Succeeded()) {
                ChildFailed(extended, tr("The bootloader did not answer its extended query."));
                return;
            }
            QString why;
            if (!commands_.FinishConnect(&why)) {
                Recover(tr("The bootloader's memory could not be used: ") + why);
                return;
            }
            ImportAndWrite();
        });
    });
}

void FirmwareUpgrade::ImportAndWrite()
{
    Enter(UpgradePhase::Import);
    QBuffer file(&hexFile_);
    file.open(QIODevice::ReadOnly);
    // The file is read a second time from the start of the buffer, now that the queries have
    // filled in the board's memory layout.
    if (!commands_.ImportHexFile(file)) {
        Recover(tr("The HEX file holds nothing for this board's memory."));
        return;
    }
    // Verify-only skips the parameter check, erase and program, so board_ stays Untouched.
    if (verifyOnly_) {
        Verify();
        return;
    }
    // Checked before the erase: packets that cannot carry the data would
    // leave the board erased.
    if (const QString problem = commands_.ProgramProblem(); !problem.isEmpty()) {
        boot_.Say(tr("Bad parameters specified when calling Program() function."), UpgradeLineKind::Detail);
        Recover(CannotProgramText(problem));
        return;
    }
    Erase();
}

void FirmwareUpgrade::Erase()
{
    Enter(UpgradePhase::Erase);
    // The board counts as touched before the erase starts, so any later failure ends without a
    // reset back to the old firmware.
    board_ = BoardMemory::Touched;
    RunChild(commands_.Erase().release(), [this](const OperationResult& erased) {
        if (!erased.Succeeded()) {
            ChildFailed(erased, tr("Erase failed; the board stays in its bootloader. Run the upgrade "
                                   "again."));
            return;
        }
        Program();
    });
}

void FirmwareUpgrade::Program()
{
    Enter(UpgradePhase::Program);
    const MemoryRangeRec& range = boot_.Data().ProgramRange();
    // The progress total is the program range's address count. An end below its start gives 0
    // instead of a negative total.
    ReportProgress(0, std::int64_t{range.MemoryEnd - std::min(range.MemoryStart, range.MemoryEnd)});
    RunChild(commands_.ProgramRange().release(), [this](const OperationResult& programmed) {
        if (!programmed.Succeeded()) {
            ChildFailed(programmed, tr("Program failed; the board stays in its bootloader with "
                                       "incomplete firmware. Run the upgrade again."));
            return;
        }
        Say(tr("Program Complete!"));
        if (const QString note = commands_.NotProgrammedNote(); !note.isEmpty())
            Say(note);
        Verify();
    });
}

void FirmwareUpgrade::Verify()
{
    Enter(UpgradePhase::Verify);
    RunChild(commands_.Verify().release(), [this](const OperationResult& verified) {
        // The child's own message is shown first. If the bootloader has left, the result says so
        // instead of calling it a mismatch.
        if (!verified.Succeeded()) {
            Say(verified.message);
            if (!link_.BootloaderAttached()) {
                gone_ = true;
                Fail(GoneDuring(phase_));
                return;
            }
            Recover(verifyOnly_ ? tr("Verify failed: the board does not hold this file.")
                                : tr("Verify failed; the board stays in its bootloader. Run the "
                                     "upgrade again."));
            return;
        }
        Reset();
    });
}

void FirmwareUpgrade::Reset()
{
    Enter(UpgradePhase::Reset);
    // The flag is set before the reset is sent, so the bootloader leaving in response is not
    // treated as a failure.
    leaveExpected_ = true;
    if (!boot_.ResetDevice()) {
        Fail(tr("The new firmware was verified, but the reset request could not be sent; unplug the "
                "board and plug it in again."));
        return;
    }
    Enter(UpgradePhase::WaitForBoard);
    WaitFor([this] { return BoardBack(); }, timeouts_.boardReturns,
            [this] {
                Say(tr("Firmware upgrade complete."));
                QString message = tr("Verify passed; the board runs its new firmware.");
                // The note from the program step is added only when it is not empty.
                if (const QString note = commands_.NotProgrammedNote(); !note.isEmpty())
                    message += QLatin1Char(' ') + note;
                Succeed(message);
            },
            [this] {
                const QString timeOut =
                    tr("Time-out: the board did not come back within %1 ms.").arg(timeouts_.boardReturns.count());
                Say(timeOut);
                // The board was verified before the reset, so the message only asks for a replug.
                Fail(timeOut + tr(" The new firmware was verified; unplug the board and plug it in "
                                  "again."));
            });
}

void FirmwareUpgrade::ChildFailed(const OperationResult& result, const QString& message)
{
    // A missing bootloader wins over the child's message, because the board's state is described
    // by GoneDuring.
    if (!link_.BootloaderAttached()) {
        gone_ = true;
        Fail(GoneDuring(phase_));
        return;
    }
    if (!result.message.isEmpty())
        Say(result.message);
    Recover(message);
}

void FirmwareUpgrade::Recover(const QString& message)
{
    // Once memory was touched, or with the bootloader gone, no reset is tried and the message
    // stands as it is.
    if (board_ == BoardMemory::Touched || !link_.BootloaderAttached()) {
        Fail(message);
        return;
    }
    if (!entered_) {
        Fail(message + tr(" The board stays in its bootloader."));
        return;
    }
    // Nothing was written: the board goes back to the firmware it had, and
    // the result says so only when it is seen coming back.
    Say(tr("Leaving the bootloader: the board is told to restart with its present firmware."));
    // The flag is set before the reset, so BootloaderLeft ignores the departure it causes.
    leaveExpected_ = true;
    boot_.ResetDevice();
    // The run fails either way; the added text only tells whether the board was seen coming back.
    WaitFor([this] { return BoardBack(); }, timeouts_.boardReturns,
            [this, message] {
                Say(tr("The board restarted with its present firmware."));
                Fail(message + tr(" The board restarted with its present firmware."));
            },
            [this, message] {
                Fail(message + tr(" The board was told to restart but did not come back within %1 ms; "
                                  "unplug it and plug it in again.")
                                   .arg(timeouts_.boardReturns.count()));
            });
}

}  // namespace qz
