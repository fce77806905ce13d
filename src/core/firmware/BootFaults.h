#pragma once

// What the user reads when the bootloader misbehaves: what went wrong and
// what to do about it, in one place so that the window and the command line
// say the same. The programmer's side of a fault (the parameters, the raw
// reply) goes to the log as Detail lines where it happens.

#include <QString>

#include <chrono>
#include <cstdint>

namespace qz {

class Bootloader;

// The bootloader device left the bus.
QString GoneText();
// A request could not be written: the device left, or refused the write.
QString NotSentText(const Bootloader& boot);
// No reply within the bound.
QString NoReplyText(std::chrono::milliseconds bound);

// Why Program cannot run with these values from the query, or empty when it
// can. Checked before anything is erased.
QString ProgramParameterProblem(std::uint32_t start, std::uint32_t end, std::uint32_t bytesPerPacket,
                                std::uint32_t bytesPerAddress, std::uint32_t wordSize);
// Why a read-back cannot run, or empty.
QString ReadBackParameterProblem(std::uint32_t start, std::uint32_t end, std::uint32_t bytesPerPacket,
                                 std::uint32_t bytesPerAddress);

// The user's sentences for the faults above.
QString CannotProgramText(const QString& problem);
QString CannotReadBackText(const QString& problem);
QString UnusableReplyText(std::uint32_t address);
QString ReadBackTimeoutText(std::uint32_t address, std::chrono::milliseconds bound);
QString EraseNotConfirmedText(std::chrono::milliseconds bound);

}  // namespace qz
