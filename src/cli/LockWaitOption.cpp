/*
 * Registers, validates and reads the `--lock-wait` option. Seconds() is the one parser behind both
 * CheckLockWait() and LockWait(). It rejects text that is not a number, is negative, is not
 * finite, or is above MAX_LOCK_WAIT_SECONDS. LockWait() turns the accepted seconds into whole
 * milliseconds.
 */
#include "cli/LockWaitOption.h"

#include "cli/CommandLine.h"
#include "core/diagnostics/SerialNumberList.h"

#include <cmath>

namespace qz::cli {

namespace {

const QString kLockWait = QStringLiteral("lock-wait");

std::optional<double> Seconds(const CommandLine& line)
{
    bool ok = false;
    // Surrounding spaces are ignored, so " 2.5 " is read as 2.5.
    const double seconds = line.Get(kLockWait).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds < 0 || seconds > MAX_LOCK_WAIT_SECONDS)
        return std::nullopt;
    return seconds;
}

}  // namespace

void AddLockWaitOption(CommandLine& line)
{
    line.Value(kLockWait, QStringLiteral("SECONDS"),
               QStringLiteral("how long to wait while another station holds the serial-number list (%1)")
                   .arg(static_cast<double>(SerialNumberList::DEFAULT_LOCK_WAIT.count()) / 1000.0));
}

QString CheckLockWait(const CommandLine& line)
{
    if (!line.Has(kLockWait) || Seconds(line))
        return {};
    return QStringLiteral("--lock-wait takes seconds from 0 to %1, not \"%2\"")
        .arg(MAX_LOCK_WAIT_SECONDS)
        .arg(line.Get(kLockWait));
}

std::chrono::milliseconds LockWait(const CommandLine& line, std::chrono::milliseconds fallback)
{
    if (!line.Has(kLockWait))
        return fallback;
    const std::optional<double> seconds = Seconds(line);
    // The value is rounded to the nearest millisecond, so 2.5 gives 2500 ms and 0.0004 gives 0 ms.
    // A value that was given but rejected falls back just as an absent one does.
    return seconds ? std::chrono::milliseconds(std::llround(*seconds * 1000.0)) : fallback;
}

}  // namespace qz::cli
