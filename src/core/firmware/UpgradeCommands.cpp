/*
 * Builds the bootloader commands of the firmware upgrade as operations and holds the state they
 * share: whether a good HEX file was imported, and how many bytes it placed in each memory slot.
 * Connect runs Query, then Extended query, then fills the device data from the replies.
 * ProgramDevice chains a parameter check, Erase, ProgramRange and Verify, each one started from
 * the previous one's result. Verify reads the program range back, and Compare reports the
 * differences on the console. Connecting clears the import flag, so Program and Verify refuse to
 * run until a file has been imported after the last connect.
 */
#include "core/firmware/UpgradeCommands.h"

#include "core/common/HexText.h"
#include "core/firmware/BootFaults.h"
#include "core/firmware/BootJob.h"
#include "core/firmware/BootReports.h"
#include "core/firmware/Bootloader.h"
#include "core/firmware/DeviceDataFill.h"
#include "core/firmware/DeviceInfoText.h"
#include "core/firmware/HexImport.h"
#include "core/firmware/ProgramRegion.h"
#include "core/firmware/ReadBack.h"
#include "core/firmware/UpgradeConsole.h"
#include "core/firmware/UpgradeData.h"
#include "core/firmware/UpgradePhase.h"
#include "core/link/CommandCodes.h"

#include <map>

#include <QCoreApplication>

namespace qz {

namespace {
// The part of the images shown after a verify.
constexpr std::uint32_t kDumpStart = 0x1000;
constexpr std::uint32_t kDumpEnd = 0x1100;
// Bytes per dump line; 0x1000 to 0x1100 gives 16 lines.
constexpr std::uint32_t kDumpLine = 16;

QString ConnectionFailedText()
{
    // Uses the same translation context as the rest of this file's strings.
    return QCoreApplication::translate("qz::UpgradeCommands", "Device bootloader connection FAILED!");
}
}  // namespace

UpgradeCommands::UpgradeCommands(Bootloader& boot) : boot_(boot), data_(boot.Data()), console_(boot.Console()) {}

void UpgradeCommands::Say(const QString& text)
{
    console_.AddUpgradeLine(text, UpgradeLineKind::Normal);
}

// ---- connecting ------------------------------------------------------------------

void UpgradeCommands::BeginConnect()
{
    data_.PrepareForShow();
    console_.ClearUpgradeConsole();
    // Bytes the running firmware left in the ring would shift every reply.
    boot_.DropUnreadBytes();
}

bool UpgradeCommands::FinishConnect(QString* why)
{
    // An earlier import no longer counts, because the device data whose ranges placed its bytes is
    // about to be refilled. Program and Verify therefore need a new import.
    hexImportGood_ = false;
    importedPerSlot_ = {};
    // The Query reply fills the device data. The returned size is the one the too-much-memory
    // message below reports.
    data_.RAMBufferSize = FillDeviceData(data_, QueryReply::From(boot_.QueryResults));
    // A SizeImages failure means the images cannot hold the reported memory, and the connection is
    // refused.
    QString problem;
    // Program and Verify work on program memory; without it a verify would
    // pass having compared nothing.
    if (data_.ProgramRange().Kind() != MemRangeType::MemProgram)
        problem = QCoreApplication::translate("qz::UpgradeCommands", "The bootloader reports no program memory.");
    else if (!data_.SizeImages())
        problem = QCoreApplication::translate("qz::UpgradeCommands",
                                              "The bootloader reports more memory (%1 bytes) than this tool can hold.")
                      .arg(data_.RAMBufferSize);
    if (!problem.isEmpty()) {
        Say(problem);
        // why is optional; the problem reaches the console either way.
        if (why != nullptr)
            *why = problem;
        return false;
    }
    Say(QCoreApplication::translate("qz::UpgradeCommands", "Device bootloader connected..."));
    return true;
}

std::unique_ptr<Operation> UpgradeCommands::Query()
{
    return std::make_unique<BootJob>(boot_, QCoreApplication::translate("qz::UpgradeCommands", "Query"),
                                     [this](BootJob& job) {
                                         job.SetPhase(UpgradePhaseName(UpgradePhase::Query));
                                         // Success means only that a reply came within the
                                         // time-out; the reply's contents are not examined here.
                                         job.Request(
                                             BOOT_QUERY, boot_.ReplyTimeout(), [&job] { job.Succeed(); },
                                             [&job](const QString& why) { job.Fail(why); });
                                     });
}

std::unique_ptr<Operation> UpgradeCommands::ExtendedQuery()
{
    return std::make_unique<BootJob>(boot_, QCoreApplication::translate("qz::UpgradeCommands", "Extended query"),
                                     [this](BootJob& job) {
                                         job.SetPhase(UpgradePhaseName(UpgradePhase::ExtendedQuery));
                                         job.Request(
                                             BOOT_EXTENDED_QUERY, boot_.ReplyTimeout(), [&job] { job.Succeed(); },
                                             [&job](const QString& why) { job.Fail(why); });
                                     });
}

std::unique_ptr<Operation> UpgradeCommands::Connect()
{
    return std::make_unique<BootJob>(
        boot_, QCoreApplication::translate("qz::UpgradeCommands", "Connection"), [this](BootJob& job) {
            BeginConnect();
            // Both requests share failed: the console gets the reason plus advice, while the job
            // fails with one fixed message.
            const auto failed = [this, &job](const QString& why) {
                Say(why + QCoreApplication::translate(
                              "qz::UpgradeCommands", " Check the USB cable; to try again, close this window and choose "
                                                     "Options > Firmware Upgrade in the main window."));
                job.Fail(ConnectionFailedText());
            };
            job.SetPhase(UpgradePhaseName(UpgradePhase::Query));
            // Extended query is sent only after Query succeeds. FinishConnect runs only after both
            // replies, since it reads the Query results.
            job.Request(
                BOOT_QUERY, boot_.ReplyTimeout(),
                [this, &job, failed] {
                    job.SetPhase(UpgradePhaseName(UpgradePhase::ExtendedQuery));
                    job.Request(
                        BOOT_EXTENDED_QUERY, boot_.ReplyTimeout(),
                        [this, &job] {
                            // FinishConnect has already put its problem on the console, so the job
                            // fails with the generic connection text.
                            if (FinishConnect())
                                job.Succeed();
                            else
                                job.Fail(ConnectionFailedText());
                        },
                        failed);
                },
                failed);
        });
}

// ---- import ----------------------------------------------------------------------

bool UpgradeCommands::ImportHexFile(QIODevice& file)
{
    HexImporter importer(data_, console_);
    // A failed import also clears the flag, so Program and Verify refuse a partly imported file.
    hexImportGood_ = importer.ImportHexFile(file);
    importedPerSlot_ = importer.LastImport().bytesPerSlot;
    return hexImportGood_;
}

QString UpgradeCommands::NotProgrammedNote() const
{
    // By kind, in the order the kinds are numbered.
    std::map<std::uint8_t, std::int64_t> byKind;
    // The program memory slot is left out, and bytes for every other slot are grouped by range
    // kind. For example, two slots of one kind holding 64 and 16 bytes give one entry of 80.
    for (int slot = 0; slot < MEMORY_RANGE_SLOTS; ++slot) {
        if (slot != PROGRAM_MEMORY_SLOT && importedPerSlot_[static_cast<std::size_t>(slot)] > 0)
            byKind[data_.DeviceData.MemoryRanges[static_cast<std::size_t>(slot)].MemoryRange] +=
                importedPerSlot_[static_cast<std::size_t>(slot)];
    }
    if (byKind.empty())
        return QString();
    QStringList parts;
    for (const auto& [kind, bytes] : byKind) {
        // Program-kind bytes counted here lie outside PROGRAM_MEMORY_SLOT, so they get their own
        // name instead of the kind's.
        const QString name =
            kind == static_cast<std::uint8_t>(MemRangeType::MemProgram)
                ? QCoreApplication::translate("qz::UpgradeCommands", "program memory outside the first program region")
                : MemRangeTypeName(kind);
        parts << QCoreApplication::translate("qz::UpgradeCommands", "%1 bytes of %2").arg(bytes).arg(name);
    }
    return QCoreApplication::translate(
               "qz::UpgradeCommands",
               "Not programmed: %1 from the HEX file. Only program memory is written and verified.")
        .arg(parts.join(QStringLiteral(", ")));
}

// ---- erase, program, verify -------------------------------------------------------

std::unique_ptr<Operation> UpgradeCommands::Erase()
{
    return std::make_unique<BootJob>(
        boot_, QCoreApplication::translate("qz::UpgradeCommands", "Erase"), [this](BootJob& job) {
            job.SetPhase(UpgradePhaseName(UpgradePhase::Erase));
            // false means the erase request did not go out, so no wait starts.
            if (!boot_.EraseDevice()) {
                job.Fail(NotSentText(boot_));
                return;
            }
            // A Query after the erase serves as its confirmation: a reply within eraseTimeout_ is
            // taken as the erase having ended.
            job.Request(
                BOOT_QUERY, eraseTimeout_,
                [this, &job] {
                    Say(QCoreApplication::translate("qz::UpgradeCommands", "Erase Complete!"));
                    job.Succeed();
                },
                [this, &job](const QString& why) {
                    // With the device gone, the request's own reason is kept; otherwise the
                    // failure names the erase time-out.
                    job.Fail(boot_.DeviceAttached() ? EraseNotConfirmedText(eraseTimeout_) : why);
                });
        });
}

QString UpgradeCommands::ProgramProblem() const
{
    const MemoryRangeRec& range = data_.ProgramRange();
    // QueryResults[1] is the bytes per packet that ProgramRange also passes on, so this check
    // matches the one ProgramRegion makes when it starts.
    return ProgramParameterProblem(range.MemoryStart, range.MemoryEnd, boot_.QueryResults[1],
                                   data_.BytesPerAddressProgram, data_.ProgramWordSize);
}

std::unique_ptr<Operation> UpgradeCommands::ProgramRange()
{
    const MemoryRangeRec& range = data_.ProgramRange();
    // Built from the program range as it stands at call time, which connecting fills in.
    return std::make_unique<ProgramRegion>(boot_, range.MemoryStart, range.MemoryEnd, boot_.QueryResults[1],
                                           data_.BytesPerAddressProgram, data_.ProgramWordSize);
}

std::unique_ptr<Operation> UpgradeCommands::Verify()
{
    return std::make_unique<BootJob>(
        boot_, QCoreApplication::translate("qz::UpgradeCommands", "Verify"), [this](BootJob& job) {
            // The comparison is against WriteImage, so Verify refuses to run without a good
            // import.
            if (!hexImportGood_) {
                job.Fail(QCoreApplication::translate("qz::UpgradeCommands", "No file selected!"));
                return;
            }
            job.SetPhase(UpgradePhaseName(UpgradePhase::Verify));
            Say(QCoreApplication::translate("qz::UpgradeCommands", "Beginning verify, please wait....."));
            const MemoryRangeRec& range = data_.ProgramRange();
            job.Then(std::make_unique<ReadBack>(boot_, range.MemoryStart, range.MemoryEnd, boot_.QueryResults[1],
                                                boot_.QueryResults[2]),
                     [this, &job](const OperationResult& read) {
                         // A read-back that stopped early proves nothing: its
                         // reason, and no comparison.
                         if (!read.Succeeded()) {
                             Say(read.message);
                             job.Fail(QCoreApplication::translate("qz::UpgradeCommands", "Verify failed!"));
                         } else if (Compare()) {
                             job.Succeed();
                         } else {
                             job.Fail(QCoreApplication::translate("qz::UpgradeCommands", "Verify failed!"));
                         }
                     });
        });
}

bool UpgradeCommands::Compare()
{
    const MemoryRangeRec& range = data_.ProgramRange();
    std::int64_t differences = 0;
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    QStringList shown;
    const bool listed = data_.UpgradeTraceLevel > 1;
    for (std::uint64_t i = range.MemoryStart; i < range.MemoryEnd; ++i) {
        // Bytes beyond either image count as erased, so a short image compares as blank there.
        const std::uint8_t read = i < data_.ReadImage.size() ? data_.ReadImage[i] : ERASED_BYTE;
        const std::uint8_t written = i < data_.WriteImage.size() ? data_.WriteImage[i] : ERASED_BYTE;
        if (read == written)
            continue;
        // first and last bracket the differing addresses for the summary.
        if (differences == 0)
            first = i;
        last = i;
        ++differences;
        if (!listed)
            continue;
        const QString line = QCoreApplication::translate("qz::UpgradeCommands", "Failed at address:") + HexText(i, 4) +
                             QStringLiteral(" RD=") + HexText(read, 2) + QStringLiteral(" WR=") + HexText(written, 2);
        // Every difference is kept for the log; the console gets a few.
        console_.AddUpgradeLine(line, UpgradeLineKind::Detail);
        // Only the first SHOWN_DIFFERENCES lines are kept, to be repeated below the dumps.
        if (shown.size() < SHOWN_DIFFERENCES)
            shown << line;
    }
    // The verdict is the console's last line, below the dumps, where the
    // user looks when the command ends.
    if (differences == 0) {
        // Dumps appear only above trace level 2: the write image, then the read image, each from
        // 0x1000 to 0x1100.
        if (data_.UpgradeTraceLevel > 2) {
            DisplayBuffer(data_.WriteImage, kDumpStart, kDumpEnd);
            DisplayBuffer(data_.ReadImage, kDumpStart, kDumpEnd);
        }
        Say(QCoreApplication::translate("qz::UpgradeCommands", "Verify passed!"));
        return true;
    }
    // A failure ends with its summary and the verdict, below the dumps.
    if (data_.UpgradeTraceLevel > 2) {
        DisplayBuffer(data_.WriteImage, kDumpStart, kDumpEnd);
        DisplayBuffer(data_.ReadImage, kDumpStart, kDumpEnd);
        // A blank line separates the dumps from the list of differences.
        Say(QString());
    }
    // Below trace level 2 nothing was listed, so a failure returns without a summary and the job's
    // failure text is the only report.
    if (!listed)
        return false;
    for (const QString& line : std::as_const(shown))
        Say(line);
    QString summary =
        differences == 1
            ? QCoreApplication::translate("qz::UpgradeCommands", "1 byte differs, at %1.").arg(HexText(first, 8))
            : QCoreApplication::translate("qz::UpgradeCommands", "%1 bytes differ, from %2 to %3.")
                  .arg(differences)
                  .arg(HexText(first, 8), HexText(last, 8));
    // When more bytes differed than were repeated, the summary says how many are listed and, if
    // the console names a place, where the full list is.
    if (differences > shown.size()) {
        // DetailPlace is empty when the console names no such place; the sentence then just ends.
        const QString place = console_.DetailPlace();
        summary +=
            QCoreApplication::translate("qz::UpgradeCommands", " The first %1 are listed above").arg(shown.size()) +
            (place.isEmpty() ? QStringLiteral(".")
                             : QCoreApplication::translate("qz::UpgradeCommands", "; %1 lists them all.").arg(place));
    }
    Say(summary);
    return false;
}

std::unique_ptr<Operation> UpgradeCommands::ProgramDevice()
{
    return std::make_unique<BootJob>(
        boot_, QCoreApplication::translate("qz::UpgradeCommands", "Program"), [this](BootJob& job) {
            if (!hexImportGood_) {
                job.Fail(QCoreApplication::translate("qz::UpgradeCommands", "Must select a hex file first!"));
                return;
            }
            // Checked before the erase: a bootloader whose packets cannot carry
            // the data would otherwise leave the board erased.
            if (const QString problem = ProgramProblem(); !problem.isEmpty()) {
                boot_.Say(QCoreApplication::translate("qz::UpgradeCommands",
                                                      "Bad parameters specified when calling Program() function."),
                          UpgradeLineKind::Detail);
                job.Fail(CannotProgramText(problem));
                return;
            }
            job.SetPhase(UpgradePhaseName(UpgradePhase::Erase));
            // Erase's failure message is passed on as this job's own.
            job.Then(Erase(), [this, &job](const OperationResult& erased) {
                if (!erased.Succeeded()) {
                    job.Fail(erased.message);
                    return;
                }
                job.SetPhase(UpgradePhaseName(UpgradePhase::Program));
                job.Then(ProgramRange(), [this, &job](const OperationResult& programmed) {
                    // Writes that failed with the device still there do not stop
                    // the verify, which shows what is missing.
                    if (!programmed.Succeeded()) {
                        Say(programmed.message);
                        if (!boot_.DeviceAttached()) {
                            job.Fail(GoneText());
                            return;
                        }
                    }
                    Say(QCoreApplication::translate("qz::UpgradeCommands", "Program Complete!"));
                    // The note counts HEX bytes placed outside the program memory slot, which are
                    // neither written nor verified.
                    if (const QString note = NotProgrammedNote(); !note.isEmpty())
                        Say(note);
                    job.SetPhase(UpgradePhaseName(UpgradePhase::Verify));
                    // Verify runs as a job of its own; its failure message, such as "Verify
                    // failed!", becomes this job's.
                    job.Then(Verify(), [&job](const OperationResult& verified) {
                        if (verified.Succeeded())
                            job.Succeed();
                        else
                            job.Fail(verified.message);
                    });
                });
            });
        });
}

// ---- information and reset ----------------------------------------------------------

std::unique_ptr<Operation> UpgradeCommands::DeviceInfo()
{
    return std::make_unique<BootJob>(
        boot_, QCoreApplication::translate("qz::UpgradeCommands", "Device Info"), [this](BootJob& job) {
            job.SetPhase(UpgradePhaseName(UpgradePhase::Query));
            // A bootloader answers its query at once; one that does not must not
            // hold the window, so the reply time-out bounds this wait too.
            job.Request(
                BOOT_QUERY, boot_.ReplyTimeout(),
                [this, &job] {
                    // The lines come from the Query results read after the reply arrived.
                    for (const QString& line : DeviceInfoLines(QueryReply::From(boot_.QueryResults)))
                        Say(line);
                    job.Succeed();
                },
                [&job](const QString& why) {
                    job.Fail(why + QCoreApplication::translate("qz::UpgradeCommands", " No device info."));
                });
        });
}

std::unique_ptr<Operation> UpgradeCommands::ExtendedDeviceInfo()
{
    return std::make_unique<BootJob>(
        boot_, QCoreApplication::translate("qz::UpgradeCommands", "Extended Device Info"), [this](BootJob& job) {
            job.SetPhase(UpgradePhaseName(UpgradePhase::ExtendedQuery));
            job.Request(
                BOOT_EXTENDED_QUERY, boot_.ReplyTimeout(),
                [this, &job] {
                    for (const QString& line :
                         ExtendedDeviceInfoLines(ExtendedQueryReply::From(boot_.ExtendedQueryResults)))
                        Say(line);
                    job.Succeed();
                },
                [&job](const QString&) {
                    // The request's reason is dropped in favour of one fixed message.
                    job.Fail(QCoreApplication::translate("qz::UpgradeCommands", "Unable to retrieve Ext Device info!"));
                });
        });
}

std::unique_ptr<Operation> UpgradeCommands::Reset()
{
    return std::make_unique<BootJob>(
        boot_, QCoreApplication::translate("qz::UpgradeCommands", "Reset"), [this](BootJob& job) {
            job.SetPhase(UpgradePhaseName(UpgradePhase::Reset));
            // A reset that could not be sent fails at once, with no wait.
            if (!boot_.ResetDevice()) {
                job.Fail(NotSentText(boot_));
                return;
            }
            // The board leaves the bus as it restarts; a bootloader that stays
            // did not take the reset, and the user is told so.
            const std::chrono::milliseconds bound = boot_.ReplyTimeout() * 3;
            // Success means only that the device left within the bound.
            job.WaitFor([this] { return !boot_.DeviceAttached(); }, bound, [&job] { job.Succeed(); },
                        [&job, bound] {
                            job.Fail(QCoreApplication::translate(
                                         "qz::UpgradeCommands",
                                         "The board did not restart: its bootloader is still attached after "
                                         "%1 ms. Unplug the board and plug it in again.")
                                         .arg(bound.count()));
                        });
        });
}

void UpgradeCommands::DisplayBuffer(const ProgramDataType& Buf2Display, std::uint32_t StartAddress,
                                    std::uint32_t EndAddress)
{
    Say(QString());
    // Each line starts with its address and holds up to 16 bytes. Addresses past the buffer's end
    // leave the line short, or empty after the colon.
    for (std::uint64_t address = StartAddress; address < EndAddress; address += kDumpLine) {
        QString line = HexText(address, 4) + QLatin1Char(':');
        for (std::uint64_t i = address; i < address + kDumpLine && i < Buf2Display.size(); ++i)
            line += HexText(Buf2Display[i], 2) + QLatin1Char(' ');
        Say(line);
    }
}

}  // namespace qz
