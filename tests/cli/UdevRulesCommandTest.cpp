/*
 * Checks the udev-rules command run through CliRun. A fixture writes a settings file with decimal
 * vendor and product IDs. The tests check the rules printed to standard output or written with
 * --out, the exit code and error text for each wrong input, and the help text. Standard output and
 * standard error are checked separately in each run.
 */
#include "CliRun.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace qz::cli;
using qz::test::CliRun;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

struct UdevRulesCommand : ::testing::Test {
    // Writes the settings before any test runs. Its IDs are decimal, and the rules show them as
    // four hex digits: Vendor ID 4617 is 0x1209, and PIDs 31233 and 31234 are 0x7a01 and 0x7a02.
    UdevRulesCommand()
    {
        QFile f(settings);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Setup]\nHID Count=2\nVendor ID=4617\nQuarn Controller 1 PID=31233\n"
                "Quarn Controller 2 PID=31234\n");
    }
    // Declared before settings, which is built from dir.filePath. Members are initialised in
    // declaration order, so swapping the two would use dir before it exists.
    QTemporaryDir dir;
    QString settings = dir.filePath(QStringLiteral("station.ini"));
};

TEST_F(UdevRulesCommand, PrintsTheRulesForTheGivenSettings)
{
    const CliRun run({QStringLiteral("udev-rules"), QStringLiteral("--settings"), settings});
    ASSERT_EQ(run.code, EXIT_OK) << run.errText.toStdString();
    const std::string out = run.outText.toStdString();
    // A rule for 04d8/003c is expected as well, though the settings file names neither ID.
    EXPECT_THAT(out, HasSubstr(R"(ATTRS{idVendor}=="04d8", ATTRS{idProduct}=="003c", TAG+="uaccess")"));
    EXPECT_THAT(out, HasSubstr(R"(ATTRS{idVendor}=="1209", ATTRS{idProduct}=="7a01", TAG+="uaccess")"));
    EXPECT_THAT(out, HasSubstr(R"(ATTRS{idVendor}=="1209", ATTRS{idProduct}=="7a02", TAG+="uaccess")"));
    // The output names the settings file it was made from, in the platform's separators.
    EXPECT_THAT(out, HasSubstr(QDir::toNativeSeparators(settings).toStdString()));
    EXPECT_TRUE(run.errText.isEmpty()) << run.errText.toStdString();
}

TEST_F(UdevRulesCommand, WritesAFileWithOut)
{
    const QString out = dir.filePath(QStringLiteral("70-zorvel.rules"));
    // The --settings=FILE form is accepted as well as --settings FILE.
    const CliRun run(
        {QStringLiteral("udev-rules"), QStringLiteral("--settings=") + settings, QStringLiteral("--out"), out});
    ASSERT_EQ(run.code, EXIT_OK) << run.errText.toStdString();
    EXPECT_TRUE(run.outText.isEmpty());
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_THAT(file.readAll().toStdString(), HasSubstr(R"(ATTRS{idProduct}=="7a02")"));
}

TEST_F(UdevRulesCommand, ErrorsSayWhatIsWrong)
{
    const struct {
        QStringList args;
        int code;
        const char* message;
    } cases[] = {
        {{QStringLiteral("--settings"), dir.filePath(QStringLiteral("none.ini"))},
         EXIT_FAILED,
         "cannot read the settings file"},
        {{QStringLiteral("--settings")}, EXIT_USAGE, "--settings needs a value"},
        {{QStringLiteral("--colour")}, EXIT_USAGE, "unknown option --colour"},
        {{QStringLiteral("extra")}, EXIT_USAGE, "unexpected \"extra\""},
        {{QStringLiteral("--settings"), settings, QStringLiteral("--out"),
          dir.filePath(QStringLiteral("no/such/dir/f"))},
         EXIT_FAILED,
         "cannot write"},
    };
    for (const auto& c : cases) {
        const CliRun run(QStringList{QStringLiteral("udev-rules")} + c.args);
        EXPECT_EQ(run.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_THAT(run.errText.toStdString(), HasSubstr(c.message)) << c.args.join(' ').toStdString();
        // No case may print any rule to standard output, not even the one whose --out cannot be
        // written.
        EXPECT_THAT(run.outText.toStdString(), Not(HasSubstr("uaccess")));
    }
}

TEST(CliHelp, ListsUdevRulesAndWhereTheSettingsAreRead)
{
    const CliRun help({QStringLiteral("--help")});
    // ContainsRegex allows any run of spaces between the command name and its description.
    EXPECT_THAT(help.outText.toStdString(), ::testing::ContainsRegex("  udev-rules +print udev rules"));
    EXPECT_THAT(help.outText.toStdString(), HasSubstr("zorvel udev-rules [--settings FILE] [--out FILE]"));
    EXPECT_THAT(help.outText.toStdString(), HasSubstr("~/.config/QuarnZorvel/"));
}

}  // namespace
