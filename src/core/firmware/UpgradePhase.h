#pragma once

// The named phases of a firmware upgrade. The upgrade window's commands use
// the same names for the phases they share, so the progress bar and
// `zorvel flash` say the same thing.

#include <QString>

namespace qz {

enum class UpgradePhase {
    CheckFile,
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

}  // namespace qz
