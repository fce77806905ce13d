/*
 * Builds the user-facing sentences for bootloader faults, and checks the values from a query
 * before a Program or read-back is allowed to start. The two parameter checks return an empty
 * string when the values can be used. Otherwise their sentence is passed into CannotProgramText or
 * CannotReadBackText. Every text goes through the "qz::BootFaults" translation context.
 */
#include "core/firmware/BootFaults.h"

#include "core/common/HexText.h"
#include "core/firmware/BootReports.h"
#include "core/firmware/Bootloader.h"

#include <QCoreApplication>

namespace qz {

namespace {
QString ReplugText()
{
    return QCoreApplication::translate("qz::BootFaults", "unplug the board and plug it in again");
}
}  // namespace

QString GoneText()
{
    return QCoreApplication::translate("qz::BootFaults", "The bootloader device is gone.");
}

QString NotSentText(const Bootloader& boot)
{
    // A device that is no longer attached gets the "gone" text. An attached device that refused
    // the write gets the advice to replug it instead.
    if (!boot.DeviceAttached())
        return GoneText();
    return QCoreApplication::translate("qz::BootFaults",
                                       "The request could not be sent to the bootloader; %1 and try again.")
        .arg(ReplugText());
}

QString NoReplyText(std::chrono::milliseconds bound)
{
    return QCoreApplication::translate("qz::BootFaults", "No reply from the bootloader within %1 ms.")
        .arg(bound.count());
}

QString ProgramParameterProblem(std::uint32_t start, std::uint32_t end, std::uint32_t bytesPerPacket,
                                std::uint32_t bytesPerAddress, std::uint32_t wordSize)
{
    // This check comes first because the word check below divides by bytesPerAddress.
    if (bytesPerAddress == 0)
        return QCoreApplication::translate("qz::BootFaults", "The bootloader reports 0 bytes per address.");
    if (start > end)
        return QCoreApplication::translate("qz::BootFaults",
                                           "The bootloader reports a program memory that ends before it starts.");
    // A packet larger than the 58-byte data field of a report cannot fit in a single request.
    if (bytesPerPacket > BOOT_DATA_FIELD_SIZE)
        return QCoreApplication::translate(
                   "qz::BootFaults", "The bootloader reports packets of %1 bytes, more than a report can carry (%2).")
            .arg(bytesPerPacket)
            .arg(BOOT_DATA_FIELD_SIZE);
    // Program rounds the packet down to whole words.
    const std::uint32_t usable = wordSize == 0 ? 0 : bytesPerPacket - bytesPerPacket % wordSize;
    // Some examples: a 3-byte packet with 4-byte words gives usable 0 and is refused. A 2-byte
    // packet with 2-byte words and 4 bytes per address gives 2 / 4 = 0 and is refused. A 56-byte
    // usable packet at 2 bytes per address covers 28 addresses and passes.
    if (wordSize == 0 || usable == 0 || usable / bytesPerAddress == 0)
        return QCoreApplication::translate(
                   "qz::BootFaults", "The bootloader reports packets of %1 bytes, too small for one program word.")
            .arg(bytesPerPacket);
    return QString();
}

QString ReadBackParameterProblem(std::uint32_t start, std::uint32_t end, std::uint32_t bytesPerPacket,
                                 std::uint32_t bytesPerAddress)
{
    if (bytesPerAddress == 0)
        return QCoreApplication::translate("qz::BootFaults", "The bootloader reports 0 bytes per address.");
    if (start > end)
        return QCoreApplication::translate("qz::BootFaults",
                                           "The bootloader reports a program memory that ends before it starts.");
    // The read-back does no word rounding, so its packet only has to be between 1 and 58 bytes.
    if (bytesPerPacket == 0 || bytesPerPacket > BOOT_DATA_FIELD_SIZE)
        return QCoreApplication::translate("qz::BootFaults", "The bootloader reports packets of %1 bytes.")
            .arg(bytesPerPacket);
    return QString();
}

QString CannotProgramText(const QString& problem)
{
    // The problem sentence comes first, followed by the assurance that nothing was erased or
    // written. This holds because the check runs before any erase.
    return QCoreApplication::translate(
               "qz::BootFaults", "%1 Nothing was erased or written. Reset the board and try again; if this repeats, "
                                 "its bootloader does not work with this tool.")
        .arg(problem);
}

QString CannotReadBackText(const QString& problem)
{
    return QCoreApplication::translate(
               "qz::BootFaults",
               "%1 The board cannot be read back. Reset the board and try again; if this repeats, its "
               "bootloader does not work with this tool.")
        .arg(problem);
}

QString UnusableReplyText(std::uint32_t address)
{
    return QCoreApplication::translate(
               "qz::BootFaults", "The bootloader sent an unusable reply while reading back address %1; the read-back "
                                 "stopped. Try again; if this repeats, %2.")
        .arg(HexText(address, 8), ReplugText());
}

// The address is filled in before the bound, so %1 and %2 are replaced in that order.
QString ReadBackTimeoutText(std::uint32_t address, std::chrono::milliseconds bound)
{
    return QCoreApplication::translate(
               "qz::BootFaults", "The bootloader did not answer while reading back address %1 (no reply within %2 ms); "
                                 "the read-back stopped. Check the USB cable and try again.")
        .arg(HexText(address, 8))
        .arg(bound.count());
}

QString EraseNotConfirmedText(std::chrono::milliseconds bound)
{
    return QCoreApplication::translate("qz::BootFaults",
                                       "The bootloader did not confirm the erase (no reply within %1 ms); nothing was "
                                       "programmed. Try again; if this repeats, %2.")
        .arg(bound.count())
        .arg(ReplugText());
}

}  // namespace qz
