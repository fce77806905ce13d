// Keys of the main window, the help window, and the firmware API level warning.

#include "AppFixture.h"

#include "ui/app/HelpWindow.h"
#include "ui/common/ModelWindows.h"

#include <gmock/gmock.h>

#include <QFile>
#include <QTest>

using namespace qz;
using namespace qz::test;

TEST(MainWindowKeys, F1ShowsTheHelpPageFromTheProgramsFolder)
{
    AppFixture f;
    // The fixture's folder serves as the program's folder here, so copying the help page into it
    // is what lets F1 find the page.
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(QZ_TEST_DATA_DIR "/Help.html"), f.dir.filePath(QStringLiteral("Help.html"))));
    f.Start();
    // Only a key release is sent, so the main window must act on the release and not on the press.
    QTest::keyRelease(f.Main(), Qt::Key_F1);
    ui::HelpWindow* help = f.app->FormHelp();
    ASSERT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Quarn Controller Help"));
    EXPECT_TRUE(help->ShownText().contains(QStringLiteral("When a board is not found")));
}

TEST(MainWindowKeys, MissingHelpPageIsSaidPlainly)
{
    AppFixture f;
    f.Start();
    QTest::keyRelease(f.Main(), Qt::Key_F1);
    // With no Help.html copied into the fixture's folder, F1 still opens the help window, and its
    // text says plainly that help is missing.
    EXPECT_TRUE(f.app->FormHelp()->ShownText().contains(QStringLiteral("Help is not available")));
}

TEST(MainWindowKeys, F12TogglesTheCommandWindowOnlyWhenEnabled)
{
    AppFixture locked;
    locked.Start();
    // Without EnableCommandWindow before Start, F12 leaves the command window hidden.
    QTest::keyRelease(locked.Main(), Qt::Key_F12);
    EXPECT_FALSE(locked.app->FormDebug()->isVisible());

    AppFixture open;
    open.EnableCommandWindow();
    open.Start();
    QTest::keyRelease(open.Main(), Qt::Key_F12);
    EXPECT_TRUE(open.app->FormDebug()->isVisible());
    // A second F12 hides the window again, so the key toggles it rather than only showing it.
    QTest::keyRelease(open.Main(), Qt::Key_F12);
    EXPECT_FALSE(open.app->FormDebug()->isVisible());
}

TEST(MainWindowKeys, F10BringsBackAHiddenOrMinimisedPanel)
{
    AppFixture f;
    f.PlugUsb(DefaultSimConfig(FixtureType::Glenk1));
    f.Start();
    ASSERT_TRUE(f.WaitConnected());
    ui::ControlPanelWindow* panel = f.app->Panel(FixtureType::Glenk1);
    ASSERT_NE(panel, nullptr);

    panel->hide();
    QTest::keyRelease(f.Main(), Qt::Key_F10);
    EXPECT_TRUE(panel->isVisible());

    // Minimised: restored and brought to the front, not merely "shown".
    f.Main()->activateWindow();
    // The main window is made active first, so the panel becoming active after F10 shows that the
    // key raised it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.Main()));
    panel->showMinimized();
    ASSERT_TRUE(panel->isMinimized());
    QTest::keyRelease(f.Main(), Qt::Key_F10);
    EXPECT_FALSE(panel->isMinimized());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(panel));
}

TEST(MainWindowKeys, LowFirmwareApiLevelIsWarnedAndTheConnectionGoesOn)
{
    AppFixture f;
    SimConfig config = DefaultSimConfig(FixtureType::Quarn1);
    // One below the level of 3 named in the warning.
    config.identity.apiLevelFw = 2;
    f.PlugUsb(config);
    f.Start();
    ASSERT_TRUE(f.WaitConnected());
    ASSERT_EQ(f.boxes.size(), 1);
    EXPECT_EQ(f.boxes[0].kind, ui::BoxKind::Confirmation);
    EXPECT_EQ(f.boxes[0].text, QStringLiteral("The Firmware API Level must be at least 3"));
    // The connection still completes after the warning is answered, and the label shows the
    // board's own level 2.
    EXPECT_EQ(f.Main()->DeviceLabel(0), QStringLiteral("API Level: 2"));
}
