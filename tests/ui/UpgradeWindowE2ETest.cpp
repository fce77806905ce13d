// The firmware upgrade window offscreen against a simulated Quarn
// Controller II that restarts into its PIC bootloader: connecting, Open,
// Program, Verify, the device information, Reset PIC, cancelling and the
// HEX folder kept in the settings file.

#include "UpgradeWindowFixture.h"

#include "core/common/KnownDevices.h"

#include <QMenu>
#include <QPlainTextEdit>

#include <gmock/gmock.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

using namespace qz;
using namespace qz::test;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsSupersetOf;
using ::testing::Not;

namespace {

using UpgradeWindowE2E = UpgradeWindowFixture;

// Starts the board in its bootloader with the default Quarn 2 settings, then checks the window's
// look and the console lines written while connecting.
TEST_F(UpgradeWindowE2E, OpensModallyAndConnectsToTheBootloader)
{
    ASSERT_NO_FATAL_FAILURE(StartInBootloader(DefaultSimConfig(FixtureType::Quarn2)));
    ui::FirmwareUpgradeWindow* w = Window();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Firmware Upgrade"));
    EXPECT_TRUE(w->isModal());
    EXPECT_THAT(Lines(), ElementsAre("Sending Bootloader Query Command...", "Sending Extended Query Command...",
                                     "Device bootloader connected..."));
    // Program memory ends at 0x20000; its EEPROM and configuration areas follow.
    constexpr std::size_t kImage = 0x20000 + 0x100 + 0x0E;
    // The buffer covers program memory up to its end plus the EEPROM and configuration lengths the
    // device info reports: 0x20000 + 0x100 + 0x0E = 131072 + 256 + 14 = 131342 bytes. Before any
    // HEX file is imported, every byte is 0xFF.
    EXPECT_EQ(w->Controller().Data().RAMBufferSize, static_cast<std::int64_t>(kImage));
    EXPECT_EQ(w->Controller().Data().WriteImage, ProgramDataType(kImage, 0xFF));
    EXPECT_FALSE(w->Controller().HexImportGood());

    // The console is found by its object name, so renaming it in the form breaks this lookup and
    // the later scroll bar check.
    auto* console = w->findChild<QPlainTextEdit*>(QStringLiteral("memoUpgradeConsole"));
    ASSERT_NE(console, nullptr);
    EXPECT_TRUE(console->isReadOnly());
    EXPECT_TRUE(console->font().bold());
    EXPECT_EQ(console->font().families().constFirst(), QStringLiteral("Courier New"));
    // One tool button each: its object name, its caption once PlainCaption has stripped it, and
    // its tool tip. The close button has an empty caption and only a tool tip.
    struct Tool {
        const char* name;
        const char* caption;
        const char* hint;
    };
    for (const Tool& tool :
         {Tool{"tbtnFileOpen", "Open", "Open File"}, Tool{"tbtnProgram", "Program", "Program Device"},
          Tool{"tbtnVerify", "Verify", "Verify Device"}, Tool{"tbtnClose", "", "Exit"}}) {
        QToolButton* button = Button(tool.name);
        ASSERT_NE(button, nullptr) << tool.name;
        EXPECT_EQ(ui::PlainCaption(button->text()), QLatin1String(tool.caption));
        EXPECT_EQ(button->toolTip(), QLatin1String(tool.hint));
    }
    // The Options menu's actions in order, with each separator written as "-" so that its position
    // is checked too.
    auto* options = w->findChild<QMenu*>(QStringLiteral("menuOptions"));
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(ui::PlainCaption(options->title()), QStringLiteral("Options"));
    QStringList items;
    for (QAction* action : options->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : ui::PlainCaption(action->text()));
    EXPECT_THAT(items, ElementsAre("Device Info", "Extended Device Info", "Verify", "-", "Reset PIC"));
    // The Program command is checked as its own action; it is not among the Options menu's items
    // listed above.
    ASSERT_NE(Item("menuProgram"), nullptr);
    EXPECT_EQ(ui::PlainCaption(Item("menuProgram")->text()), QStringLiteral("Program"));
}

TEST_F(UpgradeWindowE2E, ProgramErasesWritesAndVerifiesTheFile)
{
    ASSERT_NO_FATAL_FAILURE(StartInBootloader());
    ASSERT_NO_FATAL_FAILURE(OpenFirmware());

    // While it runs the commands are off and the progress names the phase.
    bool commandsOff = false;
    bool progressShown = false;
    QStringList shownPhases;
    // Runs on every progress signal and overwrites both flags each time, so the values tested
    // afterwards come from the last signal sent before the command ended.
    QObject::connect(&Controller(), &UpgradeController::progress, Window(), [&, this] {
        commandsOff = !Button("tbtnProgram")->isEnabled() && !Item("menuVerify")->isEnabled() &&
                      !Item("menuProgram")->isEnabled() && !Button("tbtnFileOpen")->isEnabled();
        progressShown = Progress()->isVisible() && CancelButton()->isVisible();
        // Keeps each progress format once, in the order first seen; the run is expected to show
        // only the program and verify phases.
        if (!shownPhases.contains(Progress()->format()))
            shownPhases << Progress()->format();
    });
    // Counts the lines already present so that only this command's output is examined below.
    const int before = static_cast<int>(Lines().size());
    ASSERT_NO_FATAL_FAILURE(Use("tbtnProgram"));
    EXPECT_TRUE(commandsOff);
    EXPECT_TRUE(progressShown);
    EXPECT_EQ(shownPhases, QStringList({"program: %p%", "verify: %p%"}));
    // Once the command has ended, its controls are enabled again and the progress bar is hidden.
    EXPECT_TRUE(Button("tbtnProgram")->isEnabled());
    EXPECT_FALSE(Progress()->isVisible());

    const QStringList run = Lines().mid(before);
    EXPECT_THAT(
        run, IsSupersetOf({"Erase Device...Please be patient", "Erase Complete!", "Program Device...Please be patient",
                           "Program Complete!", "Beginning verify, please wait.....", "Downloaded PIC Data"}));
    EXPECT_TRUE(run.filter(QStringLiteral("Failed at address:")).isEmpty());
    // Both images from 0x1000 to 0x1100, each after an empty line, and the
    // verdict last, where the console ends.
    ASSERT_EQ(run.last(), QStringLiteral("Verify passed!"));
    const QStringList written = Dump(ImageByte);
    ASSERT_GE(run.size(), 1 + 2 * 17);
    const qsizetype dumps = run.size() - 1 - 2 * 17;
    EXPECT_EQ(run[dumps], QString());
    EXPECT_EQ(run.mid(dumps + 1, 16), written);
    EXPECT_EQ(run[dumps + 17], QString());
    EXPECT_EQ(run.mid(dumps + 18, 16), written) << "read back as written";
    // And in the line under the tool bar, which does not scroll away.
    EXPECT_EQ(Window()->ResultText(), QStringLiteral("Verify passed!"));

    // Compares the simulator's memory itself with the file's bytes over kStart..kStart+kLength, so
    // the check does not depend on what the console reports.
    QByteArray expected;
    for (std::uint32_t a = kStart; a < kStart + kLength; ++a)
        expected.append(static_cast<char>(ImageByte(a)));
    EXPECT_EQ(board->Bootloader().Read(kStart, static_cast<int>(kLength)), expected);
}

// The fault makes the board read back the complement of the byte stored at 0x1234. The failure
// line therefore shows RD as ~ImageByte(0x1234) and WR as ImageByte(0x1234), each as two hex
// digits, with the address written without a prefix.
TEST_F(UpgradeWindowE2E, AFlippedFlashByteFailsTheVerify)
{
    SimConfig config = SmallBoard();
    config.faults.flipFlashAddress = 0x1234;
    ASSERT_NO_FATAL_FAILURE(StartInBootloader(config));
    ASSERT_NO_FATAL_FAILURE(OpenFirmware());
    ASSERT_NO_FATAL_FAILURE(Use("menuProgram"));
    const QString failed =
        QStringLiteral("Failed at address:1234 RD=%1 WR=%2")
            .arg(HexText(static_cast<std::uint8_t>(~ImageByte(0x1234)), 2), HexText(ImageByte(0x1234), 2));
    // Only the single flipped byte is reported, not every address after it.
    EXPECT_EQ(Lines().filter(QStringLiteral("Failed at address:")), QStringList{failed});
    EXPECT_EQ(LastLine(), "Verify failed!");
    EXPECT_THAT(Lines(), Not(Contains("Verify passed!")));
    // When the program command fails at verify, the result line under the tool bar adds the prefix
    // "Program failed: ".
    EXPECT_EQ(Window()->ResultText(), QStringLiteral("Program failed: Verify failed!"));

    // Verify alone says the same.
    const int before = static_cast<int>(Lines().size());
    // A verify on its own reads the same flipped byte back and reaches the same verdict.
    ASSERT_NO_FATAL_FAILURE(Use("tbtnVerify"));
    EXPECT_THAT(Lines().mid(before),
                IsSupersetOf(QStringList{"Beginning verify, please wait.....", failed, "Verify failed!"}));
}

// The file's linear address record puts the data record at 0x00400000. The import should report
// the skipped byte count and the first skipped address, and still succeed.
TEST_F(UpgradeWindowE2E, AnImportSaysWhatItPassedOverAndWhereAndKeepsItInView)
{
    ASSERT_NO_FATAL_FAILURE(StartInBootloader());
    // Eight bytes at 0x00400000, where the PIC has no memory.
    const QString path =
        WriteHexFile(f.dir.filePath(QStringLiteral("hex")),
                     LinearAddressRecord(0x0040) + "\r\n" + DataRecord(0x0000, {1, 2, 3, 4, 5, 6, 7, 8}) + "\r\n");
    ASSERT_NO_FATAL_FAILURE(Open(path));
    const QString passed =
        QStringLiteral("Memory address outside range of PIC addresses: 8 bytes passed over, the first at 00400000");
    EXPECT_THAT(Lines(), Contains(passed));
    // The result line holds the warning and the success message, separated by a newline, so the
    // warning stays visible.
    EXPECT_EQ(Window()->ResultText(), passed + QStringLiteral("\nHex File imported successfully."));
}

TEST_F(UpgradeWindowE2E, AHexFileDroppedOnTheWindowIsImported)
{
    ASSERT_NO_FATAL_FAILURE(StartInBootloader());
    const QString path = WriteHexFile(f.dir.filePath(QStringLiteral("dropped")));
    // The drag enter must be accepted before the drop is sent; the drop then imports the file
    // straight away. The empty offered list shows that the file chooser was never called.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Window(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Window(), &drop);
    EXPECT_EQ(LastLine(), QStringLiteral("Hex File imported successfully."));
    EXPECT_EQ(Window()->ResultText(), QStringLiteral("Hex File imported successfully."));
    EXPECT_TRUE(Controller().HexImportGood());
    EXPECT_TRUE(offered.isEmpty()) << "no dialog";

    // Not a HEX file: the window does not take it.
    mime.setUrls({QUrl::fromLocalFile(f.dir.filePath(QStringLiteral("notes.txt")))});
    QDragEnterEvent other(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Window(), &other);
    EXPECT_FALSE(other.isAccepted());
}

// Lines().mid(3) skips the three lines written while connecting. The list covers the program,
// EEPROM and configuration regions and ends with a line holding a single space.
TEST_F(UpgradeWindowE2E, DeviceInfoListsTheSimulatorsRegions)
{
    ASSERT_NO_FATAL_FAILURE(StartInBootloader(DefaultSimConfig(FixtureType::Quarn2)));
    ASSERT_NO_FATAL_FAILURE(Use("menuGetdeviceInfo"));
    EXPECT_THAT(Lines().mid(3), ElementsAre("Sending Bootloader Query Command...", "-----> DEVICE INFO <-----",
                                            "Packet Data Field Size:3A", "Bytes Per Address:     01",
                                            "Version Flag:          A5", "Memory Type:           Program",
                                            "Address start:         00001000", "Address length:        0001F000",
                                            "Memory Type:           EEPROM", "Address start:         00F00000",
                                            "Address length:        00000100", "Memory Type:           Configuration",
                                            "Address start:         00300000", "Address length:        0000000E", " "));
    auto* console = Window()->findChild<QPlainTextEdit*>(QStringLiteral("memoUpgradeConsole"));
    // The console shows no horizontal scroll bar.
    EXPECT_EQ(console->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    const int before = static_cast<int>(Lines().size());
    // Only the first nine of the extended info lines are compared. The size check below expects
    // exactly 21 new lines for this command.
    ASSERT_NO_FATAL_FAILURE(Use("menuExtDeviceInfo"));
    EXPECT_THAT(Lines().mid(before, 9), ElementsAre("Sending Extended Query Command...",
                                                    "-----> Extended DEVICE INFO <-----", "Bootloader Size:       1000",
                                                    "Application Version:   0201", "Signature Address:     00001006",
                                                    "Signature Value:       600D", "Erase Page Size:       00000040",
                                                    "Config1L Mask:         00", "Config1H Mask:         3F"));
    EXPECT_EQ(Lines().size(), before + 1 + 6 + 14);
}

// Runs the same test once for each control named in INSTANTIATE_TEST_SUITE_P.
class UpgradeWindowResetE2E : public UpgradeWindowE2E, public ::testing::WithParamInterface<const char*> {};

TEST_P(UpgradeWindowResetE2E, TheBoardComesBackAsTheModel)
{
    ASSERT_NO_FATAL_FAILURE(StartInBootloader());
    const QString control = QLatin1String(GetParam());
    // Use takes an object name, here either the menu action or the tool button.
    ASSERT_NO_FATAL_FAILURE(Use(GetParam()));
    EXPECT_EQ(LastLine(), QStringLiteral("Reset Device...")) << control.toStdString();
    // Waits until the window has closed and the main window sees the fixture again, running as its
    // normal firmware rather than the bootloader.
    ASSERT_TRUE(f.WaitFor([this] { return !Window()->isVisible() && f.Status().FixtureConnected(); }));
    EXPECT_FALSE(board->InBootloader());
    EXPECT_FALSE(f.app->session().hid.BootloaderMode());
    EXPECT_EQ(f.Main()->MainText(), QStringLiteral("Connected"));
    // Counts the F7 requests the board received: one for the connection before the upgrade and one
    // after the board returns.
    EXPECT_EQ(f.Received("F7"), 2) << "connected before and after the upgrade";
}

INSTANTIATE_TEST_SUITE_P(Controls, UpgradeWindowResetE2E, ::testing::Values("menuReset", "tbtnClose"));

TEST_F(UpgradeWindowE2E, ProgramRefusesAfterTheFileDialogWasCancelled)
{
    ASSERT_NO_FATAL_FAILURE(StartInBootloader());
    ASSERT_NO_FATAL_FAILURE(OpenFirmware());
    // Queues an empty choice, so the next file dialog acts as if the user cancelled it.
    choices << std::nullopt;
    Button("tbtnFileOpen")->click();
    EXPECT_EQ(LastLine(), QStringLiteral("No file selected!"));
    // After the cancelled dialog, the file opened earlier no longer counts, so Program and Verify
    // both refuse to run.
    ASSERT_NO_FATAL_FAILURE(Use("tbtnProgram"));
    EXPECT_EQ(LastLine(), QStringLiteral("Must select a hex file first!"));
    ASSERT_NO_FATAL_FAILURE(Use("menuVerify"));
    EXPECT_EQ(LastLine(), QStringLiteral("No file selected!"));
    // The request coded "04" never reaches the board.
    EXPECT_EQ(BootRequests("04"), 0) << "nothing erased";
}

TEST_F(UpgradeWindowE2E, AHexFileInANewFolderIsOfferedNextTimeAlsoAfterARestart)
{
    ASSERT_NO_FATAL_FAILURE(StartInBootloader());
    ASSERT_EQ(offered.size(), 0);
    // Each click on Open records the folder passed to the chooser. With no choice queued, the
    // dialog counts as cancelled.
    Button("tbtnFileOpen")->click();  // cancelled
    ASSERT_EQ(offered.size(), 1);
    EXPECT_EQ(offered[0], f.options.documentsDir) << "the user's documents, with no HEX folder set";

    const QString folder = f.dir.filePath(QStringLiteral("new firmware"));
    // Open also goes through the chooser, so after it and the next click there are three offers,
    // and the third one is the new folder.
    ASSERT_NO_FATAL_FAILURE(Open(WriteHexFile(folder)));
    Button("tbtnFileOpen")->click();
    ASSERT_EQ(offered.size(), 3);
    EXPECT_EQ(offered[2], folder);
    EXPECT_EQ(f.app->HexFileDir(), folder);

    // A fresh Settings object reads the file back from disk, which shows the folder was written
    // there and not only kept in memory.
    Settings settings(f.options.programDir, f.options.userConfigDir);
    KnownDevices known;
    settings.LoadSettings(known);
    EXPECT_EQ(settings.Values().HexFileDir, folder);

    // The program starts again with the board still in its bootloader.
    f.app.reset();
    // Destroying the app and starting it again leaves the simulated board in its bootloader, so
    // the upgrade window should appear again.
    f.Start();
    ASSERT_TRUE(WaitForLine(QStringLiteral("Device bootloader connected...")));
    ASSERT_TRUE(WaitIdle()) << "the commands are free again once the bootloader has answered";
    // The chooser is installed again, this time on the window created by the restart.
    SetChooser();
    Button("tbtnFileOpen")->click();
    ASSERT_EQ(offered.size(), 4);
    EXPECT_EQ(offered[3], folder);
}

TEST_F(UpgradeWindowE2E, CancelStopsAProgramAndFreesTheCommands)
{
    ASSERT_NO_FATAL_FAILURE(StartInBootloader());
    ASSERT_NO_FATAL_FAILURE(OpenFirmware());
    // A direct connection clicks Cancel from inside the first progress signal, while the command
    // is still running.
    QObject::connect(&Controller(), &UpgradeController::progress, CancelButton(), &QPushButton::click);
    ASSERT_NO_FATAL_FAILURE(Use("tbtnProgram"));
    EXPECT_EQ(LastLine(), QStringLiteral("Program cancelled during program."));
    EXPECT_THAT(Lines(), Not(Contains("Program Complete!")));
    EXPECT_TRUE(Button("tbtnProgram")->isEnabled());
    EXPECT_TRUE(Item("menuGetdeviceInfo")->isEnabled());
    // No request coded "07" is sent; the comment on this line calls it the read-back.
    EXPECT_EQ(BootRequests("07"), 0) << "no read-back";
}

TEST_F(UpgradeWindowE2E, UnpluggingTheBootloaderMidProgramClosesTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(StartInBootloader());
    ASSERT_NO_FATAL_FAILURE(OpenFirmware());
    // The board is unplugged from inside the first progress signal, in the middle of the program
    // command.
    QObject::connect(&Controller(), &UpgradeController::progress, board, &SimBoard::Unplug);
    ASSERT_NO_FATAL_FAILURE(Use("tbtnProgram"));
    EXPECT_FALSE(Window()->isVisible());
    EXPECT_EQ(LastLine(), QStringLiteral("The bootloader device is gone."));
    EXPECT_THAT(Lines(), Not(Contains("Verify passed!")));
    // The main window returns to its waiting text once the bootloader device has gone.
    EXPECT_TRUE(f.WaitFor([this] { return f.Main()->MainText() == QStringLiteral("Connect Zorvel Device to begin"); }));
}

}  // namespace
