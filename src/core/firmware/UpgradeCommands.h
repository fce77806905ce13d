#pragma once

// What the upgrade window's commands do, without the window: connect to the
// bootloader when the window is shown, import a HEX file, erase, program,
// verify, reset. The window and the upgrade operation both call these.

#include "firmware/FirmwareTypes.h"

#include <QString>

#include <chrono>
#include <cstdint>

class QIODevice;

namespace qz {

class Bootloader;
class UpgradeConsole;
class UpgradeData;

class UpgradeCommands {
public:
    // The erase of a whole PIC takes seconds; the bootloader answers the
    // query that follows it only when the erase is done.
    static constexpr std::chrono::milliseconds DEFAULT_ERASE_TIMEOUT{30000};

    explicit UpgradeCommands(Bootloader& boot);

    void SetEraseTimeout(std::chrono::milliseconds timeout) { eraseTimeout_ = timeout; }

    bool HexImportGood() const { return hexImportGood_; }
    void SetHexImportGood(bool good) { hexImportGood_ = good; }

    // Everything the window does when it is shown: prepare, query, extended
    // query, then size the images. True when the bootloader answered both.
    bool ConnectBootloader();
    // The same in steps, for callers that report each one.
    void BeginConnect();
    bool QueryStep();
    bool ExtendedQueryStep();
    bool FinishConnect();
    void ConnectionFailed();

    // Imports the opened file; HexImportGood takes the result.
    bool ImportHexFile(QIODevice& file);

    // Erase, then wait (bounded) for the query reply that says it is done.
    bool EraseStep();
    // Program of slot 1 with the query's packet size.
    bool ProgramStep();
    // GetData of slot 1 and the comparison with WriteImage.
    bool VerifyDevice();
    // The window's Program: erase, program, "Program Complete!", verify.
    bool ProgramDevice();
    void ResetPIC();

    // "Device Info": the query's fields, after a wait bounded by the reply
    // time-out. False when no reply came.
    bool DeviceInfo();
    // "Extended Device Info": the extended query's fields, or
    // "Unable to retrieve Ext Device info!".
    bool ExtendedDeviceInfo();

    // A hex dump of [StartAddress, EndAddress) of an image, 16 bytes a line.
    void DisplayBuffer(const ProgramDataType& Buf2Display, std::uint32_t StartAddress, std::uint32_t EndAddress);

private:
    void Say(const QString& text);
    // The reason and "Device bootloader connection FAILED!"; false.
    bool Refuse(const QString& why);

    Bootloader& boot_;
    UpgradeData& data_;
    UpgradeConsole& console_;
    std::chrono::milliseconds eraseTimeout_ = DEFAULT_ERASE_TIMEOUT;
    bool hexImportGood_ = false;
};

}  // namespace qz
