#include "firmware/FirmwareUpgrade.h"

#include "firmware/Bootloader.h"
#include "firmware/UpgradeConsole.h"
#include "firmware/UpgradeData.h"
#include "firmware/UpgradeLink.h"

namespace qz {

QString UpgradePhaseName(UpgradePhase phase)
{
    switch (phase) {
    case UpgradePhase::EnterBootloader: return QStringLiteral("enter bootloader");
    case UpgradePhase::WaitForBootloader: return QStringLiteral("wait for the bootloader");
    case UpgradePhase::Query: return QStringLiteral("query");
    case UpgradePhase::ExtendedQuery: return QStringLiteral("extended query");
    case UpgradePhase::Import: return QStringLiteral("import");
    case UpgradePhase::Erase: return QStringLiteral("erase");
    case UpgradePhase::Program: return QStringLiteral("program");
    case UpgradePhase::Verify: return QStringLiteral("verify");
    case UpgradePhase::Reset: return QStringLiteral("reset");
    case UpgradePhase::WaitForBoard: return QStringLiteral("wait for the board");
    }
    return QString();
}

FirmwareUpgrade::FirmwareUpgrade(UpgradeLink& link, Bootloader& boot, QObject* parent)
    : QObject(parent), link_(link), boot_(boot), commands_(boot)
{
    connect(&boot_, &Bootloader::progress, this,
            [this](qint64 done, qint64 total) { emit progress(phase_, done, total); });
}

void FirmwareUpgrade::SetTimeouts(const UpgradeTimeouts& timeouts)
{
    timeouts_ = timeouts;
    boot_.SetReplyTimeout(timeouts.reply);
    commands_.SetEraseTimeout(timeouts.erase);
}

void FirmwareUpgrade::Say(const QString& text)
{
    boot_.Console().AddUpgradeLine(text, UpgradeLineKind::Normal);
}

void FirmwareUpgrade::Cancel()
{
    cancelled_ = true;
    waiter_.Cancel();
    boot_.CancelWait();
}

bool FirmwareUpgrade::Begin(UpgradePhase phase)
{
    phase_ = phase;
    if (cancelled_)
        return false;
    emit phaseChanged(phase);
    return true;
}

bool FirmwareUpgrade::WaitFor(const std::function<bool()>& done, std::chrono::milliseconds bound, const QString& what)
{
    switch (waiter_.WaitUntil(done, bound)) {
    case WaitResult::Done: return true;
    case WaitResult::TimedOut:
        waitFailure_ = QStringLiteral("Time-out: %1 within %2 ms.").arg(what).arg(bound.count());
        Say(waitFailure_);
        return false;
    case WaitResult::Cancelled: break;
    }
    cancelled_ = true;
    return false;
}

UpgradeResult FirmwareUpgrade::Fail(const QString& message)
{
    UpgradeResult result;
    result.phase = phase_;
    result.cancelled = cancelled_;
    result.message = cancelled_ ? QStringLiteral("Cancelled during %1.").arg(UpgradePhaseName(phase_)) : message;
    if (cancelled_)
        Say(result.message);
    if (board_ == BoardMemory::Untouched && entered_ && link_.BootloaderAttached()) {
        // Nothing was written yet: the board goes back to its old firmware.
        Say(QStringLiteral("Leaving the bootloader; the board restarts with its present firmware."));
        boot_.ResetDevice();
    } else if (board_ == BoardMemory::Touched && link_.BootloaderAttached()) {
        Say(QStringLiteral("The board stays in its bootloader; run the upgrade again."));
    }
    return result;
}

UpgradeResult FirmwareUpgrade::Run(QIODevice& hexFile)
{
    cancelled_ = false;
    entered_ = false;
    board_ = BoardMemory::Untouched;
    boot_.SetStopCheck([this]() -> QString {
        if (cancelled_)
            return QStringLiteral("Cancelled.");
        if (!link_.BootloaderAttached())
            return QStringLiteral("The bootloader device is gone.");
        return QString();
    });
    UpgradeResult result = Phases(hexFile);
    link_.SetBootloaderMode(nullptr);
    boot_.SetStopCheck({});
    emit finished(result);
    return result;
}

UpgradeResult FirmwareUpgrade::Phases(QIODevice& hexFile)
{
    if (!Begin(UpgradePhase::EnterBootloader))
        return Fail(QString());
    if (link_.BootloaderAttached()) {
        Say(QStringLiteral("The board is already running its bootloader."));
    } else {
        if (!link_.BoardAttached())
            return Fail(QStringLiteral("No board is connected by USB."));
        if (!link_.EnterBootloader())
            return Fail(QStringLiteral("The firmware update request could not be sent to the board."));
        entered_ = true;
        Say(QStringLiteral("The board restarts in its bootloader..."));
    }

    if (!Begin(UpgradePhase::WaitForBootloader) ||
        !WaitFor([this] { return link_.BootloaderAttached(); }, timeouts_.bootloaderAppears,
                 QStringLiteral("the bootloader did not appear")))
        return Fail(waitFailure_);
    link_.SetBootloaderMode(&boot_);

    commands_.BeginConnect();
    if (!Begin(UpgradePhase::Query))
        return Fail(QString());
    if (!commands_.QueryStep()) {
        commands_.ConnectionFailed();
        return Fail(QStringLiteral("The bootloader did not answer its query."));
    }
    if (!Begin(UpgradePhase::ExtendedQuery))
        return Fail(QString());
    if (!commands_.ExtendedQueryStep()) {
        commands_.ConnectionFailed();
        return Fail(QStringLiteral("The bootloader did not answer its extended query."));
    }
    if (!commands_.FinishConnect())
        return Fail(QStringLiteral("The bootloader's memory could not be taken on."));

    if (!Begin(UpgradePhase::Import))
        return Fail(QString());
    if (!commands_.ImportHexFile(hexFile))
        return Fail(QStringLiteral("The HEX file was not imported."));

    if (!verifyOnly_) {
        if (!Begin(UpgradePhase::Erase))
            return Fail(QString());
        board_ = BoardMemory::Touched;
        if (!commands_.EraseStep())
            return Fail(QStringLiteral("Erase failed."));
        if (!Begin(UpgradePhase::Program))
            return Fail(QString());
        const MemoryRangeRec& range = boot_.Data().ProgramRange();
        emit progress(phase_, 0, std::int64_t{range.MemoryEnd - std::min(range.MemoryStart, range.MemoryEnd)});
        if (!commands_.ProgramStep())
            return Fail(QStringLiteral("Program failed."));
        Say(QStringLiteral("Program Complete!"));
    }

    if (!Begin(UpgradePhase::Verify))
        return Fail(QString());
    if (!commands_.VerifyDevice())
        return Fail(QStringLiteral("Verify failed."));
    board_ = BoardMemory::Verified;

    if (!Begin(UpgradePhase::Reset))
        return Fail(QString());
    if (!boot_.ResetDevice())
        return Fail(QStringLiteral("The reset request could not be sent."));

    if (!Begin(UpgradePhase::WaitForBoard) ||
        !WaitFor([this] { return !link_.BootloaderAttached() && link_.BoardAttached(); }, timeouts_.boardReturns,
                 QStringLiteral("the board did not come back")))
        return Fail(waitFailure_);
    Say(QStringLiteral("Firmware upgrade complete."));
    UpgradeResult result;
    result.ok = true;
    result.phase = phase_;
    result.message = QStringLiteral("Verify passed; the board runs its new firmware.");
    return result;
}

}  // namespace qz
