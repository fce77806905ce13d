/*
 * Maps each upgrade phase to its display name, which is translated at call time.
 */
#include "core/firmware/UpgradePhase.h"

#include <QCoreApplication>

namespace qz {

QString UpgradePhaseName(UpgradePhase phase)
{
    // The strings are looked up under the context "qz::UpgradePhase", so translation files must
    // list them there. The switch has a case for every enumerator, so the empty return is reached
    // only by a value cast into the enum from outside its range.
    switch (phase) {
    case UpgradePhase::CheckFile: return QCoreApplication::translate("qz::UpgradePhase", "check the HEX file");
    case UpgradePhase::EnterBootloader: return QCoreApplication::translate("qz::UpgradePhase", "enter bootloader");
    case UpgradePhase::WaitForBootloader:
        return QCoreApplication::translate("qz::UpgradePhase", "wait for the bootloader");
    case UpgradePhase::Query: return QCoreApplication::translate("qz::UpgradePhase", "query");
    case UpgradePhase::ExtendedQuery: return QCoreApplication::translate("qz::UpgradePhase", "extended query");
    case UpgradePhase::Import: return QCoreApplication::translate("qz::UpgradePhase", "import");
    case UpgradePhase::Erase: return QCoreApplication::translate("qz::UpgradePhase", "erase");
    case UpgradePhase::Program: return QCoreApplication::translate("qz::UpgradePhase", "program");
    case UpgradePhase::Verify: return QCoreApplication::translate("qz::UpgradePhase", "verify");
    case UpgradePhase::Reset: return QCoreApplication::translate("qz::UpgradePhase", "reset");
    case UpgradePhase::WaitForBoard: return QCoreApplication::translate("qz::UpgradePhase", "wait for the board");
    }
    return QString();
}

}  // namespace qz
