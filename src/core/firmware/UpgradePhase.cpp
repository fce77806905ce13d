#include "core/firmware/UpgradePhase.h"

namespace qz {

QString UpgradePhaseName(UpgradePhase phase)
{
    switch (phase) {
    case UpgradePhase::CheckFile: return QStringLiteral("check the HEX file");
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

}  // namespace qz
