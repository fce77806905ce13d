/*
 * Checks the udev rules text built from KnownDevices. The text holds one hidraw rule for the
 * bootloader, then one per distinct vendor and product pair from the settings. Each rule adds the
 * uaccess tag and never sets a MODE. Comment lines name each board, the settings file the rules
 * came from and the path they install to. RuleLines drops the comments so the tests can compare
 * the rule lines exactly.
 */
#include "core/link/UdevRules.h"
#include "core/common/KnownDevices.h"
#include "support/SettingsText.h"

#include <gmock/gmock.h>

#include <QTemporaryDir>

using namespace qz;
using ::testing::HasSubstr;

namespace {

// Keeps only the non-empty lines whose first character is not '#'; a comment indented by spaces
// would be kept.
QStringList RuleLines(const QString& text)
{
    QStringList rules;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            rules << line;
    return rules;
}

// Decimal IDs from the settings appear as four lowercase hex digits, so 4617 becomes 1209, 31233
// becomes 7a01 and 1240 becomes 04d8. Slot 3 repeats slot 1's pair, so three rules come out rather
// than four: the bootloader, slot 1 and slot 2, in that order.
TEST(UdevRules, BootloaderAndEveryConfiguredBoardOnceWithUaccess)
{
    QTemporaryDir dir;
    KnownDevices known;
    // Slot 2 uses the alternate vendor; slot 3 repeats slot 1's identifiers.
    ASSERT_TRUE(test::LoadSettingsText(dir.path(),
                                       "[Setup]\nHID Count=3\nVendor ID=4617\nAlternate Vendor ID=1240\n"
                                       "Quarn Controller 1 PID=31233\nQuarn Controller 2 PID=4660\n"
                                       "Glenk Controller 1 PID=31233\n",
                                       known));
    const QString text = UdevRulesText(known, QStringLiteral("/etc/qz/QuarnController.INI"));
    EXPECT_EQ(
        RuleLines(text),
        (QStringList{
            QStringLiteral(R"(SUBSYSTEM=="hidraw", ATTRS{idVendor}=="04d8", ATTRS{idProduct}=="003c", TAG+="uaccess")"),
            QStringLiteral(R"(SUBSYSTEM=="hidraw", ATTRS{idVendor}=="1209", ATTRS{idProduct}=="7a01", TAG+="uaccess")"),
            QStringLiteral(R"(SUBSYSTEM=="hidraw", ATTRS{idVendor}=="04d8", ATTRS{idProduct}=="1234", TAG+="uaccess")"),
        }));
    EXPECT_THAT(text.toStdString(), HasSubstr("# Quarn Controller 1\n"));
    EXPECT_THAT(text.toStdString(), HasSubstr("/etc/qz/QuarnController.INI"));
    EXPECT_THAT(text.toStdString(), HasSubstr("/etc/udev/rules.d/70-zorvel.rules"));
    EXPECT_THAT(text.toStdString(), ::testing::Not(HasSubstr("MODE")));
}

TEST(UdevRules, WithoutSettingsOnlyTheBootloader)
{
    const KnownDevices known;
    // The expected line comes from UdevRuleLine itself, so only the choice of rules is tested here
    // and not their format.
    EXPECT_EQ(RuleLines(UdevRulesText(known, QStringLiteral("no settings file"))),
              QStringList{UdevRuleLine(0x04D8, 0x003C)});
}

}  // namespace
