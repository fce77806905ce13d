/*
 * Runs the tool with --help, --version, an unknown command and no arguments, and checks the exit
 * code and what each prints.
 */
#include "CliRun.h"

#include <gmock/gmock.h>

using namespace qz::cli;
using qz::test::CliRun;
using ::testing::HasSubstr;

TEST(CliDispatch, HelpVersionAndUnknownCommands)
{
    const CliRun help({QStringLiteral("--help")});
    EXPECT_EQ(help.code, EXIT_OK);
    EXPECT_THAT(help.outText.toStdString(), HasSubstr("Usage: zorvel COMMAND"));

    const CliRun version({QStringLiteral("--version")});
    EXPECT_EQ(version.code, EXIT_OK);
    EXPECT_THAT(version.outText.toStdString(), HasSubstr("zorvel "));

    const CliRun unknown({QStringLiteral("frobnicate")});
    EXPECT_EQ(unknown.code, EXIT_USAGE);
    EXPECT_THAT(unknown.errText.toStdString(), HasSubstr("unknown command \"frobnicate\""));

    // No arguments is a usage error that prints nothing to the output.
    const CliRun none({});
    EXPECT_EQ(none.code, EXIT_USAGE);
    EXPECT_TRUE(none.outText.isEmpty());
}
