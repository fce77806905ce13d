#pragma once

// What the upgrade window's commands do, without the window: connect to the
// bootloader when the window is shown, import a HEX file, erase, program,
// verify, reset, the device information. Every command that talks to the
// board is an operation: each call makes a new idle one that the caller owns
// and starts (the window through UpgradeController, `zorvel flash` through
// FirmwareUpgrade). Failed operations carry the sentence for the user; the
// documented console lines are written as the steps run.

#include "core/firmware/FirmwareTypes.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>

class QIODevice;

namespace qz {

class Bootloader;
class Operation;
class UpgradeConsole;
class UpgradeData;

class UpgradeCommands {
public:
    // The erase of a whole PIC takes seconds; the bootloader answers the
    // query that follows it only when the erase is done.
    static constexpr std::chrono::milliseconds DEFAULT_ERASE_TIMEOUT{30000};
    // A failed verify lists this many differences on the console; the rest
    // go to the log.
    static constexpr int SHOWN_DIFFERENCES = 8;

    explicit UpgradeCommands(Bootloader& boot);

    void SetEraseTimeout(std::chrono::milliseconds timeout) { eraseTimeout_ = timeout; }

    bool HexImportGood() const { return hexImportGood_; }
    void SetHexImportGood(bool good) { hexImportGood_ = good; }

    // ---- operations -----------------------------------------------------------
    // Each showing of the window: query, extended query, then the images.
    std::unique_ptr<Operation> Connect();
    // The query, or the extended query, and its reply.
    std::unique_ptr<Operation> Query();
    std::unique_ptr<Operation> ExtendedQuery();
    // Erase, then the query whose reply says the erase is done.
    std::unique_ptr<Operation> Erase();
    // Program of slot 1 with the query's packet size.
    std::unique_ptr<Operation> ProgramRange();
    // Read-back of slot 1 and the comparison with WriteImage.
    std::unique_ptr<Operation> Verify();
    // The window's Program: erase, program, "Program Complete!", verify.
    std::unique_ptr<Operation> ProgramDevice();
    // "Device Info" and "Extended Device Info".
    std::unique_ptr<Operation> DeviceInfo();
    std::unique_ptr<Operation> ExtendedDeviceInfo();
    // "Reset PIC": the board leaves the bus and restarts.
    std::unique_ptr<Operation> Reset();

    // ---- steps that do not wait ----------------------------------------------
    // Before the queries of a connection: bytes per address, console, ring.
    void BeginConnect();
    // After both queries: DeviceData and the images. False with the reason
    // (already on the console) when the reply cannot be used.
    bool FinishConnect(QString* why = nullptr);
    // Imports the opened file; HexImportGood takes the result.
    bool ImportHexFile(QIODevice& file);
    // Why Program cannot run with what the bootloader reported; empty when
    // it can.
    QString ProgramProblem() const;
    // Bytes of the last import that Program does not write (EEPROM,
    // configuration and any region other than slot 1), as one sentence;
    // empty when there are none.
    QString NotProgrammedNote() const;

    // A hex dump of [StartAddress, EndAddress) of an image, 16 bytes a line.
    void DisplayBuffer(const ProgramDataType& Buf2Display, std::uint32_t StartAddress, std::uint32_t EndAddress);

private:
    void Say(const QString& text);
    // The comparison after a complete read-back; true when it passed.
    bool Compare();

    Bootloader& boot_;
    UpgradeData& data_;
    UpgradeConsole& console_;
    std::chrono::milliseconds eraseTimeout_ = DEFAULT_ERASE_TIMEOUT;
    bool hexImportGood_ = false;
    // Bytes of the last import per memory slot.
    std::array<std::int64_t, MEMORY_RANGE_SLOTS> importedPerSlot_{};
};

}  // namespace qz
