// Each file the core writes, on a really full file system: the writer says
// so with the system's reason and the file is byte for byte what it was.
#include "support/FullDisk.h"

#include "core/common/KnownDevices.h"
#include "core/common/Settings.h"
#include "core/diagnostics/SerialNumberList.h"
#include "core/diagnostics/SerialNumberText.h"
#include "core/link/PublishedPorts.h"
#include "core/scripts/ScriptFile.h"

#include <gmock/gmock.h>

using namespace qz;
using qz::test::FullDisk;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Settings text with CRLF line ends; its HEX File Dir is the value the failed write must leave in
// place.
const QByteArray kSettings = "[Setup]\r\nHID Count=2\r\nVendor ID=1240\r\nHEX File Dir=/old/firmware\r\n";
// Once there is room, a draw from this list yields Header followed by Next: VN0 and 90007 give
// VN090007.
const QByteArray kList = "[QuarnController2]\r\nHeader=VN0\r\nNext=90007\r\n";

}  // namespace

TEST(FullDiskWriters, TheSettingsKeepTheirFileAndSaySo)
{
    FullDisk disk;
    QZ_REQUIRE_FULL_DISK(disk);
    ASSERT_TRUE(disk.Put(SETTINGS_FILE_NAME, kSettings));
    // The per-user folder lies on the same full disk.
    ASSERT_TRUE(QDir(disk.Path()).mkdir(QStringLiteral("user")));
    KnownDevices devices;
    Settings settings(disk.Path(), disk.FilePath(QStringLiteral("user")));
    settings.LoadSettings(devices);
    // The disk is filled only after the settings are loaded, so loading reads the file normally
    // and only the write meets the full disk.
    ASSERT_TRUE(disk.Fill());

    QString error;
    EXPECT_FALSE(settings.WriteHEXFileDir(QStringLiteral("/new/firmware"), &error));
    EXPECT_THAT(error.toStdString(), HasSubstr("No space left on device"));
    // The failed write leaves the value held in memory unchanged, as well as the file.
    EXPECT_EQ(settings.Values().HexFileDir, QStringLiteral("/old/firmware"));
    EXPECT_EQ(disk.Contents(SETTINGS_FILE_NAME), kSettings);
    // No temporary or backup file is left beside the settings, and the check below shows none
    // inside the per-user folder either.
    EXPECT_THAT(disk.Names(), ElementsAre(SETTINGS_FILE_NAME, "user"));
    EXPECT_TRUE(
        QDir(disk.FilePath(QStringLiteral("user"))).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST(FullDiskWriters, AScriptFileKeepsItsWords)
{
    FullDisk disk;
    QZ_REQUIRE_FULL_DISK(disk);
    // The length is given because the second byte is zero, where a plain C string would end.
    const QByteArray old("\x90\x00\x0C\x01\x02\x70\x00\x00\x00\x00", 10);
    ASSERT_TRUE(disk.Put(QStringLiteral("show.spt"), old));
    ASSERT_TRUE(disk.Fill());

    const ScriptFileWrite written =
        WriteScriptFile(disk.FilePath(QStringLiteral("show.spt")), QByteArray(5000, '\x90'));
    EXPECT_FALSE(written.ok);
    EXPECT_THAT(written.error.toStdString(), HasSubstr("No space left on device"));
    EXPECT_EQ(disk.Contents(QStringLiteral("show.spt")), old);
    EXPECT_THAT(disk.Names(), ElementsAre("show.spt"));
}

// With room for the lock but not for the list's new content, and with no
// room at all: no number either way, the list as it was, the reason said.
TEST(FullDiskWriters, NoSerialNumberIsDrawnFromAListThatCannotBeSaved)
{
    for (const int pagesLeft : {1, 0}) {
        FullDisk disk;
        QZ_REQUIRE_FULL_DISK(disk);
        ASSERT_TRUE(disk.Put(SERIAL_NUMBER_LIST_FILE, kList));
        ASSERT_TRUE(disk.Fill(pagesLeft));
        // The list is opened only after the disk is full, so the lock and the save both meet the
        // lack of room.
        SerialNumberList list(disk.FilePath(SERIAL_NUMBER_LIST_FILE));

        const DrawnSerialNumber drawn = list.TryDraw(QStringLiteral("QuarnController2"), QStringLiteral("record"));
        EXPECT_FALSE(drawn.ok) << pagesLeft;
        EXPECT_FALSE(drawn.busy) << pagesLeft;
        EXPECT_TRUE(drawn.serialNumber.isEmpty()) << pagesLeft;
        EXPECT_THAT(drawn.error.toStdString(), HasSubstr("No space left on device")) << pagesLeft;
        EXPECT_EQ(disk.Contents(SERIAL_NUMBER_LIST_FILE), kList) << pagesLeft;
        EXPECT_THAT(disk.Names(), ElementsAre(SERIAL_NUMBER_LIST_FILE)) << pagesLeft;

        // With space again, the same list object draws the number that was not handed out, so the
        // failed draw consumed nothing.
        disk.Free();
        const DrawnSerialNumber later = list.TryDraw(QStringLiteral("QuarnController2"), QStringLiteral("record"));
        EXPECT_TRUE(later.ok) << later.error.toStdString();
        EXPECT_EQ(later.serialNumber, QStringLiteral("VN090007"));
    }
}

TEST(FullDiskWriters, APortThatCannotBePublishedIsNotListed)
{
    FullDisk disk;
    QZ_REQUIRE_FULL_DISK(disk);
    ASSERT_TRUE(disk.Fill());
    // An empty result means the port was not published.
    EXPECT_TRUE(PublishPort({QStringLiteral("/dev/pts/7"), QStringLiteral("quarn3")}, disk.Path()).isEmpty());
    EXPECT_TRUE(PublishedPorts(disk.Path()).isEmpty());
    // Nothing partial is left on the disk.
    EXPECT_TRUE(disk.Names().isEmpty());
}
