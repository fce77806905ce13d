#pragma once

// A whole firmware upgrade as one operation with named phases: restart the
// board in its bootloader, wait for the bootloader, query it, import the HEX
// file, erase, program, verify, reset and wait for the board to come back.
// Every phase is bounded, the operation can be cancelled, progress is
// reported per phase and the end is one result. The upgrade window and
// `zorvel flash` both run it.

#include "common/Wait.h"
#include "firmware/UpgradeCommands.h"

#include <QObject>
#include <QString>

#include <chrono>

class QIODevice;

namespace qz {

class Bootloader;
class UpgradeLink;

enum class UpgradePhase {
    EnterBootloader,
    WaitForBootloader,
    Query,
    ExtendedQuery,
    Import,
    Erase,
    Program,
    Verify,
    Reset,
    WaitForBoard,
};

QString UpgradePhaseName(UpgradePhase phase);

struct UpgradeResult {
    bool ok = false;
    bool cancelled = false;
    UpgradePhase phase = UpgradePhase::EnterBootloader;  // where it ended
    QString message;
};

struct UpgradeTimeouts {
    std::chrono::milliseconds bootloaderAppears{15000};
    std::chrono::milliseconds reply{1000};
    std::chrono::milliseconds erase{UpgradeCommands::DEFAULT_ERASE_TIMEOUT};
    std::chrono::milliseconds boardReturns{15000};
};

class FirmwareUpgrade : public QObject {
    Q_OBJECT
public:
    FirmwareUpgrade(UpgradeLink& link, Bootloader& boot, QObject* parent = nullptr);

    void SetTimeouts(const UpgradeTimeouts& timeouts);
    // Leaves out erase and program: the board's memory is only compared.
    void SetVerifyOnly(bool verifyOnly) { verifyOnly_ = verifyOnly; }

    // Runs every phase; the file is imported when the bootloader has said
    // what memory the board has.
    UpgradeResult Run(QIODevice& hexFile);
    // Ends the running operation as soon as the current step allows.
    void Cancel();

    UpgradeCommands& Commands() { return commands_; }

signals:
    void phaseChanged(qz::UpgradePhase phase);
    void progress(qz::UpgradePhase phase, qint64 done, qint64 total);
    void finished(const qz::UpgradeResult& result);

private:
    UpgradeResult Phases(QIODevice& hexFile);
    bool Begin(UpgradePhase phase);
    bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds bound, const QString& what);
    UpgradeResult Fail(const QString& message);
    void Say(const QString& text);

    UpgradeLink& link_;
    Bootloader& boot_;
    UpgradeCommands commands_;
    UpgradeTimeouts timeouts_;
    Waiter waiter_;
    UpgradePhase phase_ = UpgradePhase::EnterBootloader;
    bool verifyOnly_ = false;
    bool cancelled_ = false;
    bool entered_ = false;  // this run restarted the board in its bootloader
    enum class BoardMemory { Untouched, Touched, Verified } board_ = BoardMemory::Untouched;
    QString waitFailure_;
};

}  // namespace qz
