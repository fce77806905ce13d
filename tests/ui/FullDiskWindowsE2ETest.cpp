// The windows that save, on a really full file system: each says so with
// the system's reason and the file is byte for byte what it was; the
// command window hands no serial number to the board from a list it
// cannot save.
#include "EditorOnBoard.h"
#include "UpgradeWindowFixture.h"

#include "support/FullDisk.h"

#include "core/link/CommandCodes.h"
#include "core/scripts/ScriptWord.h"

#include <gmock/gmock.h>

#include <QCheckBox>
#include <QFile>
#include <QPushButton>

using namespace qz;
using namespace qz::test;
using ::testing::ElementsAre;

namespace {

using FullDiskEditor = EditorOnBoard;
using FullDiskUpgradeWindow = UpgradeWindowFixture;

// True when any recorded error box contains text; boxes of other kinds never count.
bool AnyBoxSays(const QList<RecordedBox>& boxes, const char* text)
{
    for (const RecordedBox& box : boxes) {
        if (box.kind == ui::BoxKind::Error && box.text.contains(QLatin1String(text)))
            return true;
    }
    return false;
}

}  // namespace

TEST_F(FullDiskEditor, SaveScriptSaysWhyAndLeavesTheFileAndTheScriptUnsaved)
{
    FullDisk disk;
    QZ_REQUIRE_FULL_DISK(disk);
    // The file's prior content, eight bytes; after the failed save it must be unchanged byte for
    // byte.
    const QByteArray old("\x80\x00\x0A\x00\x00\x00\x00\x00", 8);
    ASSERT_TRUE(disk.Put(QStringLiteral("show.spt"), old));
    ASSERT_TRUE(Open(DefaultSimConfig(FixtureType::Glenk1)));
    d.Instruction(QStringLiteral("LED"));
    d.LedStyle(QStringLiteral("1"), 1);
    d.InsertAfter();
    // The disk is filled only after the file is in place and the editor holds an unsaved LED line,
    // so only the save runs into the full disk.
    ASSERT_TRUE(disk.Fill());
    // The dialog is answered with the existing file, so the save tries to overwrite it.
    editor->SetFileDialog(
        [&disk](QWidget*, const ui::FileDialogRequest&) { return disk.FilePath(QStringLiteral("show.spt")); });

    d.Menu("menuScript_SaveScript");

    EXPECT_TRUE(AnyBoxSays(f.boxes, "No space left on device"));
    EXPECT_EQ(disk.Contents(QStringLiteral("show.spt")), old);
    // No other file, such as a partly written copy, may be left beside it.
    EXPECT_THAT(disk.Names(), ElementsAre("show.spt"));
    EXPECT_TRUE(editor->HasUnsavedScript());
}

TEST(FullDiskCommandWindow, SetSerialNumberFromAListThatCannotBeSavedWritesNothingToTheBoard)
{
    FullDisk disk;
    QZ_REQUIRE_FULL_DISK(disk);
    // A serial-number list with a Next entry; the settings file written below points the program
    // to it before the app starts.
    const QByteArray list = "[QuarnController2]\r\nHeader=VN0\r\nNext=90007\r\n";
    ASSERT_TRUE(disk.Put(QStringLiteral("SerialNumberList.INI"), list));
    AppFixture f;
    QFile settings(f.dir.filePath(QStringLiteral("QuarnController.INI")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Setup]\nSerial Number List=" + disk.FilePath(QStringLiteral("SerialNumberList.INI")).toUtf8() +
                   "\n");
    settings.close();
    SimBoard* board = f.PlugUsb(DefaultSimConfig(FixtureType::Quarn2));
    f.Start();
    ASSERT_TRUE(f.WaitConnected());
    const QByteArray before = board->Model().SerialNumber();
    // Room for the list's lock, none for its new content.
    ASSERT_TRUE(disk.Fill(1));
    ui::CommandWindow* window = f.app->FormDebug();
    // With the list box checked, Set draws the number from the list, which has to be saved back
    // and cannot be.
    window->findChild<QCheckBox*>(QStringLiteral("cboxGetSNfmDB"))->setChecked(true);

    window->findChild<QPushButton*>(QStringLiteral("btnSetSN"))->click();

    ASSERT_TRUE(f.WaitFor([&f] { return AnyBoxSays(f.boxes, "No space left on device"); }));
    // Asked in order after the refused draw: a number sent would be there.
    const int asked = f.Received("F5");
    EXPECT_TRUE(f.app->session().board.SendToBoard(CMD_GET_SERIAL_NUMBER, {0}));
    ASSERT_TRUE(f.WaitFor([&f, asked] { return f.Received("F5") == asked + 1; }));
    EXPECT_EQ(f.Received("F6"), 0);
    EXPECT_EQ(board->Model().SerialNumber(), before);
    EXPECT_EQ(disk.Contents(QStringLiteral("SerialNumberList.INI")), list);
    EXPECT_THAT(disk.Names(), ElementsAre("SerialNumberList.INI"));
}

TEST_F(FullDiskUpgradeWindow, AHexFolderThatCannotBeStoredIsSaidAndTheSettingsStayAsTheyWere)
{
    FullDisk disk;
    QZ_REQUIRE_FULL_DISK(disk);
    const QByteArray settings = "[Setup]\r\nHID Count=1\r\nHEX File Dir=/old/firmware\r\n";
    ASSERT_TRUE(disk.Put(QStringLiteral("QuarnController.INI"), settings));
    // The program folder is the full disk, so the settings file read and rewritten there is the
    // one put above.
    f.options.programDir = disk.Path();
    ASSERT_NO_FATAL_FAILURE(StartInBootloader());
    ASSERT_TRUE(disk.Fill());

    // Opening a hex file in a new folder makes the window try to store that folder in the
    // settings.
    ASSERT_NO_FATAL_FAILURE(Open(WriteHexFile(f.dir.filePath(QStringLiteral("new firmware")))));

    // Exactly one line must carry both the message and the system's reason.
    const QStringList said =
        Lines().filter(QStringLiteral("The HEX folder was not stored in the settings file")).filter("No space left");
    EXPECT_EQ(said.size(), 1) << Lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(disk.Contents(QStringLiteral("QuarnController.INI")), settings);
    EXPECT_THAT(disk.Names(), ElementsAre("QuarnController.INI"));
}
