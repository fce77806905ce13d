#include "firmware/UpgradeCommands.h"

#include "common/HexText.h"
#include "firmware/BootReports.h"
#include "firmware/Bootloader.h"
#include "firmware/DeviceDataFill.h"
#include "firmware/DeviceInfoText.h"
#include "firmware/HexImport.h"
#include "firmware/UpgradeConsole.h"
#include "firmware/UpgradeData.h"

namespace qz {

namespace {
// The part of the images shown after a verify.
constexpr std::uint32_t kDumpStart = 0x1000;
constexpr std::uint32_t kDumpEnd = 0x1100;
constexpr std::uint32_t kDumpLine = 16;
}  // namespace

UpgradeCommands::UpgradeCommands(Bootloader& boot) : boot_(boot), data_(boot.Data()), console_(boot.Console()) {}

void UpgradeCommands::Say(const QString& text)
{
    console_.AddUpgradeLine(text, UpgradeLineKind::Normal);
}

void UpgradeCommands::BeginConnect()
{
    data_.PrepareForShow();
    console_.ClearUpgradeConsole();
    // Bytes the running firmware left in the ring would shift every reply.
    boot_.DropUnreadBytes();
}

bool UpgradeCommands::QueryStep()
{
    boot_.SetTimerPICExpired(false);
    boot_.QueryDevice();
    return boot_.WaitForReply();
}

bool UpgradeCommands::ExtendedQueryStep()
{
    boot_.SetTimerPICExpired(false);
    boot_.QueryExtendedInfo();
    return boot_.WaitForReply();
}

bool UpgradeCommands::FinishConnect()
{
    hexImportGood_ = false;
    data_.RAMBufferSize = FillDeviceData(data_, QueryReply::From(boot_.QueryResults));
    // Program and Verify work on program memory; without it a verify would
    // pass having compared nothing.
    if (data_.ProgramRange().Kind() != MemRangeType::MemProgram)
        return Refuse(QStringLiteral("The bootloader reports no program memory."));
    if (!data_.SizeImages())
        return Refuse(QStringLiteral("The bootloader reports more memory (%1 bytes) than this tool can hold.")
                          .arg(data_.RAMBufferSize));
    Say(QStringLiteral("Device bootloader connected..."));
    return true;
}

bool UpgradeCommands::Refuse(const QString& why)
{
    Say(why);
    Say(QStringLiteral("Device bootloader connection FAILED!"));
    return false;
}

void UpgradeCommands::ConnectionFailed()
{
    Refuse(QStringLiteral("No reply from the bootloader within %1 ms.").arg(boot_.ReplyTimeout().count()));
}

bool UpgradeCommands::ConnectBootloader()
{
    BeginConnect();
    if (!QueryStep() || !ExtendedQueryStep()) {
        ConnectionFailed();
        return false;
    }
    return FinishConnect();
}

bool UpgradeCommands::ImportHexFile(QIODevice& file)
{
    HexImporter importer(data_, console_);
    hexImportGood_ = importer.ImportHexFile(file);
    return hexImportGood_;
}

bool UpgradeCommands::EraseStep()
{
    if (!boot_.EraseDevice())
        return false;
    boot_.BootReplyReceived = false;
    boot_.QueryDevice();
    switch (boot_.WaitForReplyWithin(eraseTimeout_)) {
    case WaitResult::Done: Say(QStringLiteral("Erase Complete!")); return true;
    case WaitResult::TimedOut:
        Say(QStringLiteral("Time-out: no reply from the bootloader within %1 ms after the erase; "
                           "the erase is not confirmed.")
                .arg(eraseTimeout_.count()));
        return false;
    case WaitResult::Cancelled: return false;
    }
    return false;
}

bool UpgradeCommands::ProgramStep()
{
    const MemoryRangeRec& range = data_.ProgramRange();
    return boot_.Program(range.MemoryStart, range.MemoryEnd, boot_.QueryResults[1], data_.BytesPerAddressProgram,
                         data_.ProgramWordSize);
}

bool UpgradeCommands::VerifyDevice()
{
    if (!hexImportGood_) {
        Say(QStringLiteral("No file selected!"));
        return false;
    }
    Say(QStringLiteral("Beginning verify, please wait....."));
    const MemoryRangeRec& range = data_.ProgramRange();
    const bool readBack = boot_.GetData(range.MemoryStart, range.MemoryEnd, boot_.QueryResults[1],
                                        boot_.QueryResults[2]) == Bootloader::GETDATA_DONE;
    // A read-back that was stopped (cancelled, device gone) has said why;
    // there is no verdict to give.
    if (!readBack && boot_.WasStopped())
        return false;
    // A read-back that stopped early proves nothing; nothing is compared.
    bool passed = readBack;
    for (std::uint64_t i = range.MemoryStart; readBack && i < range.MemoryEnd; ++i) {
        const std::uint8_t read = i < data_.ReadImage.size() ? data_.ReadImage[i] : ERASED_BYTE;
        const std::uint8_t written = i < data_.WriteImage.size() ? data_.WriteImage[i] : ERASED_BYTE;
        if (read == written)
            continue;
        if (data_.UpgradeTraceLevel > 1)
            Say(QStringLiteral("Failed at address:") + HexText(i, 4) + QStringLiteral(" RD=") + HexText(read, 2) +
                QStringLiteral(" WR=") + HexText(written, 2));
        passed = false;
    }
    Say(passed ? QStringLiteral("Verify passed!") : QStringLiteral("Verify failed!"));
    if (data_.UpgradeTraceLevel > 2) {
        DisplayBuffer(data_.WriteImage, kDumpStart, kDumpEnd);
        DisplayBuffer(data_.ReadImage, kDumpStart, kDumpEnd);
    }
    return passed;
}

bool UpgradeCommands::ProgramDevice()
{
    if (!hexImportGood_) {
        Say(QStringLiteral("Must select a hex file first!"));
        return false;
    }
    if (!EraseStep())
        return false;
    // Program's own result does not stop the verify, which shows what went
    // wrong; a stopped Program does.
    if (!ProgramStep() && boot_.WasStopped())
        return false;
    Say(QStringLiteral("Program Complete!"));
    return VerifyDevice();
}

void UpgradeCommands::ResetPIC()
{
    boot_.ResetDevice();
}

bool UpgradeCommands::DeviceInfo()
{
    boot_.BootReplyReceived = false;
    boot_.QueryDevice();
    // A bootloader answers its query at once; a board that does not must
    // not hold the window, so the reply time-out bounds this wait too.
    switch (boot_.WaitForReplyWithin(boot_.ReplyTimeout())) {
    case WaitResult::Done: break;
    case WaitResult::TimedOut:
        Say(QStringLiteral("Time-out: no reply from the bootloader within %1 ms; no device info.")
                .arg(boot_.ReplyTimeout().count()));
        return false;
    case WaitResult::Cancelled: return false;
    }
    for (const QString& line : DeviceInfoLines(QueryReply::From(boot_.QueryResults)))
        Say(line);
    return true;
}

bool UpgradeCommands::ExtendedDeviceInfo()
{
    if (!ExtendedQueryStep()) {
        Say(QStringLiteral("Unable to retrieve Ext Device info!"));
        return false;
    }
    for (const QString& line : ExtendedDeviceInfoLines(ExtendedQueryReply::From(boot_.ExtendedQueryResults)))
        Say(line);
    return true;
}

void UpgradeCommands::DisplayBuffer(const ProgramDataType& Buf2Display, std::uint32_t StartAddress,
                                    std::uint32_t EndAddress)
{
    Say(QString());
    for (std::uint64_t address = StartAddress; address < EndAddress; address += kDumpLine) {
        QString line = HexText(address, 4) + QLatin1Char(':');
        for (std::uint64_t i = address; i < address + kDumpLine && i < Buf2Display.size(); ++i)
            line += HexText(Buf2Display[i], 2) + QLatin1Char(' ');
        Say(line);
    }
}

}  // namespace qz
