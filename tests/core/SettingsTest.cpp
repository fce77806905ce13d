/*
 * Tests for Settings, which reads the [Setup] section of a settings file into SettingsValues and
 * fills KnownDevices with one entry per configured HID slot. It also tests WriteHEXFileDir, which
 * stores the hex file folder. A Settings object is built from a program folder, a per-user folder
 * and, for an installed program, a shared folder. LoadSettings chooses which file to read, returns
 * the problems it found, and reports the chosen file through LoadedPath. WriteHEXFileDir writes
 * the file that was read, falling back to the per-user folder when that cannot be written. It
 * leaves damaged files untouched and otherwise changes only the one line. In KnownDevices, entry 0
 * is the bootloader, and HidListIndex maps a slot number to an entry index, or -1 when the slot is
 * not configured.
 */
#include "core/common/Settings.h"
#include "core/common/KnownDevices.h"

#include "support/WindowsText.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace qz;
using namespace qz::test;
using ::testing::HasSubstr;

namespace {

// Each instance owns a fresh temporary tree with prog and user subfolders, removed when it goes
// out of scope.
struct SettingsFixture {
    SettingsFixture()
    {
        QDir(dir.path()).mkpath(QStringLiteral("prog"));
        QDir(dir.path()).mkpath(QStringLiteral("user"));
    }
    QString ProgDir() const { return dir.filePath(QStringLiteral("prog")); }
    QString UserDir() const { return dir.filePath(QStringLiteral("user")); }
    void WriteProg(const QByteArray& text) const { Write(QDir(ProgDir()).filePath(SETTINGS_FILE_NAME), text); }
    void WriteUser(const QByteArray& text) const { Write(QDir(UserDir()).filePath(SETTINGS_FILE_NAME), text); }
    static void Write(const QString& path, const QByteArray& text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QStringList Load()
    {
        // A new Settings on every call, so a file rewritten between loads is read from scratch;
        // the shared devices list is not reset.
        settings = std::make_unique<Settings>(ProgDir(), UserDir());
        return settings->LoadSettings(devices);
    }

    QTemporaryDir dir;
    KnownDevices devices;
    std::unique_ptr<Settings> settings;
};

}  // namespace

// Even without a file, the bootloader entry with VID 0x04D8 and PID 0x003C is present, so Count is
// 1 and slot 1 is unmapped.
TEST(LoadSettings, NoFileGivesDefaultsAndOnlyTheBootloader)
{
    SettingsFixture f;
    EXPECT_TRUE(f.Load().isEmpty());
    const SettingsValues& v = f.settings->Values();
    EXPECT_EQ(v.HidSlotCount, 1);
    EXPECT_EQ(v.DebugWindow, QStringLiteral("NO"));
    EXPECT_FALSE(v.DebugWindowAvailable());
    EXPECT_TRUE(v.HexFileDir.isEmpty());
    EXPECT_EQ(f.devices.Count(), 1);
    EXPECT_EQ(f.devices.HidListIndex[1], -1);
    const auto boot = f.devices.FindKnownDevice(0x04D8, 0x003C);
    ASSERT_TRUE(boot.has_value());
    EXPECT_EQ(boot->Info, QStringLiteral("BOOT"));
    EXPECT_TRUE(boot->BootLoader);
}

TEST(LoadSettings, SlotCountLimitsWhichKeysAreRead)
{
    SettingsFixture f;
    // HID Count=2 limits reading to slots 1 and 2; Glenk Controller 1 is slot 3, so its PID 300 is
    // never read.
    f.WriteProg("[Setup]\nHID Count=2\nVendor ID=1234\nQuarn Controller 1 PID=100\n"
                "Quarn Controller 2 PID=200\nGlenk Controller 1 PID=300\n");
    EXPECT_TRUE(f.Load().isEmpty());
    // 3 entries: the bootloader at index 0, then one for each slot read.
    EXPECT_EQ(f.devices.Count(), 3);
    EXPECT_EQ(f.devices.HidListIndex[1], 1);
    EXPECT_EQ(f.devices.HidListIndex[2], 2);
    EXPECT_EQ(f.devices.HidListIndex[3], -1);
    EXPECT_EQ(f.devices.At(2).Info, QStringLiteral("Quarn Controller 2"));
    EXPECT_EQ(f.devices.At(2).VID, 1234);
    EXPECT_EQ(f.devices.At(2).PID, 200);
    EXPECT_FALSE(f.devices.FindKnownDevice(1234, 300).has_value());
}

TEST(LoadSettings, ZeroIdentifierLeavesTheSlotUnconfigured)
{
    SettingsFixture f;
    // A PID of 0000 adds no entry, so slot 2's device becomes entry 1.
    f.WriteProg("[Setup]\nHID Count=3\nVendor ID=1234\nQuarn Controller 1 PID=0000\nQuarn Controller 2 PID=200\n");
    f.Load();
    EXPECT_EQ(f.devices.HidListIndex[1], -1);
    EXPECT_EQ(f.devices.HidListIndex[2], 1);
    EXPECT_EQ(f.devices.HidListIndex[3], -1);  // missing key defaults to "0000"
}

TEST(LoadSettings, NamesAreCaseInsensitiveAndAlternateVendorApplies)
{
    SettingsFixture f;
    // Section and key names match in any case; a slot whose PID equals ALTERNATE_VENDOR_PID takes
    // the Alternate Vendor ID, giving VID 2000 instead of 1000.
    f.WriteProg("[setup]\nhid count=3\nvendor id=1000\nAlternate Vendor ID=2000\n"
                "GLENK CONTROLLER 1 PID=" +
                ALTERNATE_VENDOR_PID.toLatin1() + "\nDebug Window=" + DEFAULT_DEBUG_ACCESS_CODE.toLatin1() +
                "\nHEX File Dir=/home/me/fw\n");
    f.Load();
    ASSERT_EQ(f.devices.HidListIndex[3], 1);
    EXPECT_EQ(f.devices.At(1).VID, 2000);
    EXPECT_TRUE(f.settings->Values().DebugWindowAvailable());
    EXPECT_EQ(f.settings->Values().HexFileDir, QStringLiteral("/home/me/fw"));
}

TEST(LoadSettings, DebugCodeComparisonIsExact)
{
    SettingsFixture f;
    // The lower-case form of the code is refused, so the comparison is case-sensitive even though
    // key names are not.
    f.WriteProg("[Setup]\nDebug Window=" + DEFAULT_DEBUG_ACCESS_CODE.toLower().toLatin1() + "\n");
    f.Load();
    EXPECT_FALSE(f.settings->Values().DebugWindowAvailable());
    // When Debug Access Code is set, Debug Window is compared with that value instead of the
    // default code.
    f.WriteProg("[Setup]\nDebug Window=OPEN-SESAME\nDebug Access Code=OPEN-SESAME\n");
    f.Load();
    EXPECT_TRUE(f.settings->Values().DebugWindowAvailable());
}

TEST(LoadSettings, BadValuesAreReportedAndNeverCrash)
{
    SettingsFixture f;
    // Each bad value is reported: 7 is above the slot limit, 12ab and 0x20 are not decimal, and
    // 70000 is too large for an identifier.
    f.WriteProg("[Setup]\nHID Count=7\nVendor ID=12ab\nQuarn Controller 1 PID=100\n"
                "Quarn Controller 2 PID=0x20\nGlenk Controller 1 PID=70000\n");
    const QStringList problems = f.Load();
    // The count is clamped to 3 rather than rejected.
    EXPECT_EQ(f.settings->Values().HidSlotCount, 3);
    // With the vendor refused, even the valid Quarn Controller 1 PID adds no entry.
    EXPECT_EQ(f.devices.Count(), 1);  // every slot refused
    const QString all = problems.join(QLatin1Char('\n'));
    EXPECT_THAT(all.toStdString(), HasSubstr("\"HID Count\" is 7"));
    EXPECT_THAT(all.toStdString(), HasSubstr("\"Vendor ID\" is not a decimal vendor identifier (\"12ab\")"));
    EXPECT_THAT(all.toStdString(), HasSubstr("\"Quarn Controller 2 PID\" is not a decimal product identifier"));
    EXPECT_THAT(all.toStdString(), HasSubstr("\"Glenk Controller 1 PID\""));
}

TEST(LoadSettings, PerUserFileIsReadWhenTheProgramFolderHasNone)
{
    SettingsFixture f;
    // The program folder has no file here, so the per-user file is read.
    f.WriteUser("[Setup]\nHID Count=2\nVendor ID=5\nQuarn Controller 2 PID=6\n");
    f.Load();
    EXPECT_EQ(f.devices.HidListIndex[2], 1);
    EXPECT_THAT(f.settings->LoadedPath().toStdString(), HasSubstr("user"));
}

// An installed program: the system-wide settings are read when the user
// has none and never written; what the user changes goes to the per-user
// folder; the program's folder is neither read nor written.
TEST(SharedSettings, ReadLastAndNeverWritten)
{
    SettingsFixture f;
    QDir(f.dir.path()).mkpath(QStringLiteral("share"));
    const QString shareDir = f.dir.filePath(QStringLiteral("share"));
    const QByteArray shipped = "[Setup]\nHID Count=2\nVendor ID=5\nQuarn Controller 2 PID=6\n";
    SettingsFixture::Write(QDir(shareDir).filePath(SETTINGS_FILE_NAME), shipped);

    // The third argument is the shared folder, which marks this as an installed program.
    Settings installed(f.ProgDir(), f.UserDir(), shareDir);
    installed.LoadSettings(f.devices);
    EXPECT_EQ(installed.LoadedPath(), QDir(shareDir).filePath(SETTINGS_FILE_NAME));
    EXPECT_EQ(f.devices.HidListIndex[2], 1);

    QString error;
    // The write goes to the per-user file; the next two checks show that the shared file is
    // byte-identical and that no program-folder file appears.
    ASSERT_TRUE(installed.WriteHEXFileDir(QStringLiteral("/fw"), &error)) << error.toStdString();
    QFile shippedFile(QDir(shareDir).filePath(SETTINGS_FILE_NAME));
    ASSERT_TRUE(shippedFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(shippedFile.readAll(), shipped);
    EXPECT_FALSE(QFile::exists(QDir(f.ProgDir()).filePath(SETTINGS_FILE_NAME)));

    // The per-user copy keeps the shipped identifiers and wins from now on.
    KnownDevices again;
    Settings reread(f.ProgDir(), f.UserDir(), shareDir);
    reread.LoadSettings(again);
    EXPECT_THAT(reread.LoadedPath().toStdString(), HasSubstr("user"));
    EXPECT_EQ(reread.Values().HexFileDir, QStringLiteral("/fw"));
    EXPECT_EQ(again.HidListIndex[2], 1);

    // A settings file beside the installed program is not read.
    f.WriteProg("[Setup]\nHID Count=1\nVendor ID=7\nQuarn Controller 1 PID=8\n");
    KnownDevices beside;
    Settings besideProgram(f.ProgDir(), f.UserDir(), shareDir);
    besideProgram.LoadSettings(beside);
    EXPECT_THAT(besideProgram.LoadedPath().toStdString(), HasSubstr("user"));
    // Slot 1 stays unmapped, so the program-folder file, which configures slot 1, was not read.
    EXPECT_EQ(beside.HidListIndex[1], -1);
}

TEST(SharedSettings, WithoutAnyFileAnInstalledProgramSavesPerUserOnly)
{
    SettingsFixture f;
    // This folder is never created, so there is no shared file at all.
    const QString etcDir = f.dir.filePath(QStringLiteral("etc"));  // the administrator removed the file
    f.WriteProg("[Setup]\nHID Count=1\nVendor ID=7\nQuarn Controller 1 PID=8\n");
    Settings installed(f.ProgDir(), f.UserDir(), etcDir);
    installed.LoadSettings(f.devices);
    // An empty LoadedPath means no file was read, even though one lies beside the program.
    EXPECT_TRUE(installed.LoadedPath().isEmpty());
    EXPECT_EQ(f.devices.HidListIndex[1], -1) << "the defaults, not the file beside the program";

    QString error;
    ASSERT_TRUE(installed.WriteHEXFileDir(QStringLiteral("/fw"), &error)) << error.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(f.UserDir()).filePath(SETTINGS_FILE_NAME)));
    EXPECT_FALSE(QFile::exists(etcDir));
    QFile beside(QDir(f.ProgDir()).filePath(SETTINGS_FILE_NAME));
    ASSERT_TRUE(beside.open(QIODevice::ReadOnly));
    // The write still goes to the per-user folder; the program-folder file keeps its content.
    EXPECT_FALSE(beside.readAll().contains("HEX File Dir"));
}

TEST(SharedSettings, FromFileReadsAFileOfAnyName)
{
    SettingsFixture f;
    const QString path = f.dir.filePath(QStringLiteral("station-3.ini"));
    SettingsFixture::Write(path, "[Setup]\nHID Count=1\nVendor ID=4660\nQuarn Controller 1 PID=22136\n");
    Settings settings = Settings::FromFile(path);
    settings.LoadSettings(f.devices);
    EXPECT_EQ(settings.LoadedPath(), path);
    ASSERT_EQ(f.devices.HidListIndex[1], 1);
    // Identifiers are read as decimal: 4660 is 0x1234 and 22136 is 0x5678.
    EXPECT_EQ(f.devices.At(1).VID, 0x1234);
    EXPECT_EQ(f.devices.At(1).PID, 0x5678);

    Settings missing = Settings::FromFile(f.dir.filePath(QStringLiteral("none.ini")));
    KnownDevices none;
    missing.LoadSettings(none);
    EXPECT_TRUE(missing.LoadedPath().isEmpty());
}

TEST(WriteHEXFileDir, WritesTheFileThatWasReadAndKeepsOtherKeys)
{
    SettingsFixture f;
    f.WriteProg("[Setup]\nHID Count=2\nVendor ID=5\nQuarn Controller 2 PID=6\n");
    f.Load();
    QString error;
    // A folder name containing a space is written and read back unchanged.
    ASSERT_TRUE(f.settings->WriteHEXFileDir(QStringLiteral("/data/hex files"), &error)) << error.toStdString();
    KnownDevices again;
    Settings reread(f.ProgDir(), f.UserDir());
    reread.LoadSettings(again);
    EXPECT_EQ(reread.Values().HexFileDir, QStringLiteral("/data/hex files"));
    EXPECT_EQ(again.HidListIndex[2], 1);
    // The program-folder file was writable, so no per-user copy is made.
    EXPECT_FALSE(QFile::exists(QDir(f.UserDir()).filePath(SETTINGS_FILE_NAME)));
}

TEST(WriteHEXFileDir, FallsBackToThePerUserFolderWhenTheProgramFolderCannotBeWritten)
{
    QTemporaryDir dir;
    // The "program folder" lies below a plain file, so nothing can be written there.
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    // mkpath cannot create folders below a plain file, which makes the program folder unwritable.
    SettingsFixture::Write(blocker, "not a folder");
    const QString progDir = blocker + QStringLiteral("/prog");
    const QString userDir = dir.filePath(QStringLiteral("user"));
    KnownDevices devices;
    Settings settings(progDir, userDir);
    settings.LoadSettings(devices);
    QString error;
    ASSERT_TRUE(settings.WriteHEXFileDir(QStringLiteral("/fw"), &error)) << error.toStdString();
    KnownDevices again;
    Settings reread(progDir, userDir);
    reread.LoadSettings(again);
    EXPECT_EQ(reread.Values().HexFileDir, QStringLiteral("/fw"));
    EXPECT_THAT(reread.LoadedPath().toStdString(), HasSubstr("user"));
}

TEST(WriteHEXFileDir, ReportsWhenNoFileCanBeWritten)
{
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    SettingsFixture::Write(blocker, "not a folder");
    KnownDevices devices;
    // Both folders lie below the plain file, so neither write can succeed.
    Settings settings(blocker + QStringLiteral("/prog"), blocker + QStringLiteral("/user"));
    settings.LoadSettings(devices);
    QString error;
    EXPECT_FALSE(settings.WriteHEXFileDir(QStringLiteral("/fw"), &error));
    EXPECT_THAT(error.toStdString(), HasSubstr("Cannot write"));
}

// A damaged file is read as far as it goes, says where it is damaged, and
// is never written: a save would drop or change what lies past the damage.
TEST(WriteHEXFileDir, LeavesADamagedFileAsItIs)
{
    struct Damaged {
        QByteArray text;
        const char* where;
    };
    const Damaged files[] = {
        {"[GlenkCo~ntrolNext=\nHedaer=VN01\nNext=99999[Setup]\n[Setup]\nHID Count=2\n", "line 1"},
        // A NUL in a comment: the Windows reader stops there.
        {QByteArray("[Setup]\n; station \0 4\nHID Count=3\nVendor ID=5\nQuarn Controller 2 PID=6\n", 71), "line 2"},
    };
    for (const Damaged& damaged : files) {
        SettingsFixture f;
        f.WriteProg(damaged.text);
        const QStringList problems = f.Load();
        // LoadSettings reports the damage with its line number.
        EXPECT_THAT(problems.join(QLatin1Char('\n')).toStdString(), HasSubstr(damaged.where));
        QString error;
        EXPECT_FALSE(f.settings->WriteHEXFileDir(QStringLiteral("/fw"), &error));
        EXPECT_THAT(error.toStdString(), HasSubstr(QStringLiteral("damaged at %1").arg(damaged.where).toStdString()));
        QFile file(QDir(f.ProgDir()).filePath(SETTINGS_FILE_NAME));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The file keeps every byte, and the next check shows no per-user copy was made either.
        EXPECT_EQ(file.readAll(), damaged.text);
        EXPECT_FALSE(QFile::exists(QDir(f.UserDir()).filePath(SETTINGS_FILE_NAME)));
    }
}

// Settings files as the Windows program and its users wrote them.
const QString kStationSettings = QStringLiteral("; Station 4\r\n"
                                                "[Setup]\r\n"
                                                "HID Count=3\r\n"
                                                "Vendor ID=\"1111\"\r\n"
                                                "Quarn Controller 2 PID=2222\r\n"
                                                "Quarn Controller 2 PID=3333\r\n"
                                                "Glenk Controller 1 PID=\"4444\"\r\n"
                                                "HEX File Dir=C:\\Users\\J\u00FCrgen\\hex\r\n"
                                                "Debug Window=NO\r\n");

// Read from UTF-16: quoted values lose their quotes, the first of two identical keys is used, and
// the non-ASCII folder name survives.
TEST(WindowsSettingsFile, Utf16FileConfiguresTheBoardsAsWindowsReadsIt)
{
    SettingsFixture f;
    f.WriteProg(Utf16Le(kStationSettings));
    EXPECT_TRUE(f.Load().isEmpty());
    ASSERT_EQ(f.devices.HidListIndex[2], 1);
    EXPECT_EQ(f.devices.At(1).VID, 1111);
    EXPECT_EQ(f.devices.At(1).PID, 2222);  // the first of the two wins
    ASSERT_EQ(f.devices.HidListIndex[3], 2);
    EXPECT_EQ(f.devices.At(2).PID, 4444);
    EXPECT_EQ(f.settings->Values().HexFileDir, QStringLiteral("C:\\Users\\J\u00FCrgen\\hex"));
}

// After storing "HEX File Dir" every other byte of the file is as it was.
TEST(WindowsSettingsFile, StoringTheFolderChangesOnlyItsLine)
{
    const QString folder = QStringLiteral("/home/ren\u00E9e/firmware");
    struct Form {
        QByteArray before;
        QByteArray after;
    };
    QString changed = kStationSettings;
    changed.replace(QStringLiteral("C:\\Users\\J\u00FCrgen\\hex"), folder);
    const Form forms[] = {
        {Utf16Le(kStationSettings), Utf16Le(changed)},
        {"[Setup]\r\nHEX File Dir = \"C:\\J\xFCrgen\"\r\nVendor ID=1\r\n", "[Setup]\r\nHEX File Dir = \"/home/ren\xE9"
                                                                           "e/firmware\"\r\nVendor ID=1\r\n"},
        {"; no folder yet\n[Setup]\nVendor ID=1\n\n[Other]\nA=1\n",
         "; no folder yet\n[Setup]\nVendor ID=1\nHEX File Dir=/home/ren\xE9"
         "e/firmware\n\n[Other]\nA=1\n"},
    };
    for (const Form& form : forms) {
        SettingsFixture f;
        f.WriteProg(form.before);
        f.Load();
        QString error;
        ASSERT_TRUE(f.settings->WriteHEXFileDir(folder, &error)) << error.toStdString();
        QFile file(QDir(f.ProgDir()).filePath(SETTINGS_FILE_NAME));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), form.after);
        // Reloading returns the stored folder, so the rewritten line is readable in each form.
        f.Load();
        EXPECT_EQ(f.settings->Values().HexFileDir, folder);
    }
}

TEST(KnownDevices, FindUpdateAndSlotNames)
{
    KnownDevices d;
    // Prepares 3 slots; the first entry added afterwards gets index 1, after the bootloader.
    d.InitKnownDevices(3);
    const int a = d.AddKnownDevice(QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("Quarn Controller 1"));
    d.AddKnownDevice(QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("Quarn Controller 2"));
    EXPECT_EQ(a, 1);
    // Two entries with the same identifiers: the first wins.
    EXPECT_EQ(d.FindKnownDevice(10, 20)->Info, QStringLiteral("Quarn Controller 1"));
    // Only the first matching entry is marked, the same one FindKnownDevice returns.
    d.SetInitDone(10, 20, true);
    EXPECT_TRUE(d.At(1).InitDone);
    EXPECT_FALSE(d.At(2).InitDone);
    // Slot numbers follow the model names, Glenk Controller 1 being slot 3; BOOT maps to 0.
    EXPECT_EQ(KnownDevices::SlotForInfo(QStringLiteral("Glenk Controller 1")), 3);
    EXPECT_EQ(KnownDevices::SlotForInfo(QStringLiteral("BOOT")), 0);
    // 1240 and 60 are the decimal forms of the bootloader identifiers 0x04D8 and 0x003C seen in
    // the first load test.
    const int boot = d.AddKnownDevice(QStringLiteral("1240"), QStringLiteral("60"), QStringLiteral("x"));
    EXPECT_TRUE(d.At(boot).BootLoader);
    const int notBoot = d.AddKnownDevice(QStringLiteral("01240"), QStringLiteral("60"), QStringLiteral("y"));
    EXPECT_FALSE(d.At(notBoot).BootLoader);  // a text comparison, as configured
}

// The code that opens the service window is a deployment's own: what every
// user reads (the help page, the README, the shipped settings file) does not
// give it away.
TEST(ServiceCode, IsNotPrintedWhereEveryUserReadsIt)
{
    // QZ_TEST_DATA_DIR is set when the tests are built; README.md is read from one folder above
    // it.
    const QString data = QStringLiteral(QZ_TEST_DATA_DIR);
    for (const QString& path : {data + QStringLiteral("/Help.html"), data + QStringLiteral("/QuarnController.INI"),
                                data + QStringLiteral("/../README.md")}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        // Each file is searched as raw bytes for the code's Latin-1 form.
        EXPECT_FALSE(file.readAll().contains(DEFAULT_DEBUG_ACCESS_CODE.toLatin1())) << path.toStdString();
    }
}
