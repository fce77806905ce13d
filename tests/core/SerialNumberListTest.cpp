/*
 * Tests for SerialNumberList, which hands out serial numbers from a list file that several
 * stations share. Each Draw takes the lock file beside the list and reads the model's section for
 * a Header (default VN0) and a Next number (default 90001). It then refuses if the joined number
 * is not 8 ASCII characters, is already recorded, or the file is damaged. Otherwise it writes Next
 * + 1 and the new record under "<header>-Assigned" while keeping the file's encoding and line
 * ends. Refusals are checked by comparing the file byte for byte with what was written. The
 * remaining tests cover the text helpers (section per model, format check, assignment record, list
 * location) and DebugCommands sending a drawn number to the device.
 */
#include "core/diagnostics/SerialNumberList.h"

#include "core/common/KnownDevices.h"
#include "core/common/Settings.h"
#include "core/diagnostics/DebugCommands.h"
#include "core/diagnostics/SerialNumberText.h"
#include "core/link/CommandCodes.h"

#include "support/FakeConsole.h"
#include "support/WindowsText.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <thread>
#include <vector>

using namespace qz;
using namespace qz::test;
using namespace std::chrono_literals;
using ::testing::HasSubstr;

namespace {

// Value stored for each assigned number; HasEntry escapes it because it contains regex
// metacharacters such as '.'.
const QString kRecord = QStringLiteral("Firmware Ver=2.1.010203, PC API Level=3");

class SerialNumberListTest : public ::testing::Test {
protected:
    QString Path() const { return dir.filePath(SERIAL_NUMBER_LIST_FILE); }
    // ASSERT_TRUE in a void helper returns only from the helper, so a failed open does not stop
    // the calling test by itself.
    void WriteList(const QByteArray& text)
    {
        QFile f(Path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QByteArray ListText() const
    {
        QFile f(Path());
        // A missing file reads as an empty array, so "nothing was written" can be checked with
        // isEmpty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // "key = value" in the file, blanks around "=" as the writer puts them.
    bool HasEntry(const QString& key, const QString& value) const
    {
        // MultilineOption makes ^ and $ match at each line, and the trailing \s* also absorbs the
        // CR of a CR LF file.
        const QRegularExpression re(QStringLiteral("^%1\\s*=\\s*%2\\s*$")
                                        .arg(QRegularExpression::escape(key), QRegularExpression::escape(value)),
                                    QRegularExpression::MultilineOption);
        return re.match(QString::fromUtf8(ListText())).hasMatch();
    }

    QTemporaryDir dir;
    // Built with the same path that Path() returns; dir is declared first so the temporary folder
    // exists before the list is made.
    SerialNumberList list{dir.filePath(SERIAL_NUMBER_LIST_FILE)};
};

// With no file there is no section, so the defaults VN0 and 90001 give VN090001; Next becomes
// 90002, and the second draw gets VN090002.
TEST_F(SerialNumberListTest, EmptyListGivesVN090001AndStoresTheNextNumber)
{
    const DrawnSerialNumber first = list.Draw(QStringLiteral("GlenkController2"), kRecord);
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    EXPECT_EQ(first.serialNumber, QStringLiteral("VN090001"));
    EXPECT_TRUE(HasEntry(QStringLiteral("Next"), QStringLiteral("90002")));
    EXPECT_TRUE(ListText().contains("[VN0-Assigned]"));
    EXPECT_TRUE(HasEntry(QStringLiteral("VN090001"), kRecord));

    const DrawnSerialNumber second = list.Draw(QStringLiteral("GlenkController2"), kRecord);
    EXPECT_EQ(second.serialNumber, QStringLiteral("VN090002"));
}

// Each model counts on its own; two models that share a header would hand
// out one number twice (and the second record would replace the first), so
// the second is refused until its section says where to go on.
TEST_F(SerialNumberListTest, ModelsSharingAHeaderNeverGetOneNumberTwice)
{
    ASSERT_TRUE(list.Draw(QStringLiteral("GlenkController2"), kRecord).ok);
    const QByteArray before = ListText();
    // Without its own section this model falls back to the same default header, which would give
    // VN090001 again; the draw is refused and the file is left unchanged.
    const DrawnSerialNumber shared = list.Draw(QStringLiteral("QuarnController1"), QStringLiteral("other record"));
    EXPECT_FALSE(shared.ok);
    EXPECT_THAT(shared.error.toStdString(), HasSubstr("records VN090001 as assigned already"));
    EXPECT_EQ(ListText(), before);

    // A section with header QC1 and no Next starts that model at the default 90001, giving
    // QC190001.
    WriteList(before + "[QuarnController1]\nHeader=QC1\n");
    const DrawnSerialNumber own = list.Draw(QStringLiteral("QuarnController1"), kRecord);
    EXPECT_EQ(own.serialNumber, QStringLiteral("QC190001"));
}

TEST_F(SerialNumberListTest, HeaderAndNextComeFromTheModelsSection)
{
    // Header QC3 joined with Next 12345 gives QC312345; Next is saved as 12346 and the record goes
    // under [QC3-Assigned].
    WriteList("[QuarnController3]\nHeader = QC3\nNext = 12345\n");
    const DrawnSerialNumber drawn = list.Draw(QStringLiteral("QuarnController3"), kRecord);
    ASSERT_TRUE(drawn.ok);
    EXPECT_EQ(drawn.serialNumber, QStringLiteral("QC312345"));
    EXPECT_TRUE(HasEntry(QStringLiteral("Next"), QStringLiteral("12346")));
    EXPECT_TRUE(ListText().contains("[QC3-Assigned]"));
}

// name labels the case, list is the exact file content, and message is a substring the refusal
// must contain.
struct RefusedCase {
    const char* name;
    QByteArray list;
    const char* message;
};

class RefusedDrawTest : public SerialNumberListTest, public ::testing::WithParamInterface<RefusedCase> {};

// A number that cannot be sent as it stands is refused before it is used up.
TEST_P(RefusedDrawTest, NothingIsConsumed)
{
    // The file is written first and compared afterwards byte for byte, so "nothing consumed" means
    // the file is unchanged.
    WriteList(GetParam().list);
    const DrawnSerialNumber drawn = list.Draw(QStringLiteral("QuarnController1"), kRecord);
    EXPECT_FALSE(drawn.ok);
    EXPECT_THAT(drawn.error.toStdString(), HasSubstr(GetParam().message));
    EXPECT_EQ(ListText(), GetParam().list);
}

// Worked sizes: header VN with 90001 is 7 characters; the default VN0 with 100000 is 9; the
// non-ASCII header fails even though its length is not the issue; 9OOO1 uses letters, not zeros.
INSTANTIATE_TEST_SUITE_P(
    Lists, RefusedDrawTest,
    ::testing::Values(
        RefusedCase{"ShortHeader", "[QuarnController1]\nHeader = VN\nNext = 90001\n", "of 8 ASCII characters"},
        RefusedCase{"NumberTooLong", "[QuarnController1]\nNext = 100000\n", "of 8 ASCII characters"},
        RefusedCase{"HeaderNotAscii", "[QuarnController1]\nHeader = VN\xC3\xA9\n", "of 8 ASCII characters"},
        RefusedCase{"NextNotANumber", "[QuarnController1]\nNext = 9OOO1\n", "is not a number"},
        // Written back, the damaged section line would change other entries.
        RefusedCase{"DamagedLine", "[GlenkCo~ntrolNext=\nHedaer=VN01\nNext=99999[QuarnController2]\n",
                    "is damaged at line 1"}),
    [](const auto& info) { return std::string(info.param.name); });

// A line's list as Windows stations keep it: 100 numbers handed out.
QString HundredRecords()
{
    QString text = QStringLiteral("[QuarnController2]\r\nHeader=VN0\r\nNext=90101\r\n\r\n[VN0-Assigned]\r\n");
    for (int n = 90001; n <= 90100; ++n)
        text += QStringLiteral("VN0%1=%2\r\n").arg(n).arg(kRecord);
    return text;
}

// Same shape as RefusedCase; the error must also name the file path.
struct DamagedList {
    const char* name;
    QByteArray list;
    const char* message;
};

class DamagedListTest : public SerialNumberListTest, public ::testing::WithParamInterface<DamagedList> {};

// A damaged list hands nothing out and is never written back: a draw on it
// used to drop every record past the damage, or hand out VN090001 again.
TEST_P(DamagedListTest, HandsNothingOutAndStaysAsItIs)
{
    WriteList(GetParam().list);
    const DrawnSerialNumber drawn = list.Draw(QStringLiteral("QuarnController2"), kRecord);
    EXPECT_FALSE(drawn.ok);
    EXPECT_THAT(drawn.error.toStdString(), HasSubstr(GetParam().message));
    // The path in the message tells the station which file is damaged.
    EXPECT_THAT(drawn.error.toStdString(), HasSubstr(Path().toStdString()));
    EXPECT_EQ(ListText(), GetParam().list);
}

// Takes its argument by value, so each case changes its own copy of the list.
QByteArray WithByte(QByteArray bytes, qsizetype at, char byte)
{
    bytes[at] = byte;
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, DamagedListTest,
    ::testing::Values(
        // A NUL byte in record 50 (line 55).
        DamagedList{"NulInARecord",
                    WithByte(HundredRecords().toLatin1(), HundredRecords().toLatin1().indexOf("VN090050=") + 12, '\0'),
                    "is damaged at line 55: a NUL byte"},
        // Saved as UTF-16 without its byte-order mark.
        DamagedList{"Utf16WithoutMark", Utf16Le(HundredRecords()).mid(2), "is damaged at line 1"},
        // One damaged byte in the section header: read on, its "Next" would
        // not be found, and the default gives a number the list records.
        DamagedList{"DamagedByteInASectionName", WithByte(HundredRecords().toLatin1(), 14, '\xE5'),
                    "is damaged at line 1"},
        DamagedList{"DamagedBracket", WithByte(HundredRecords().toLatin1(), 17, '}'), "is damaged at line 1"},
        DamagedList{"MisspeltSectionName", WithByte(HundredRecords().toLatin1(), 14, 'x'),
                    "records VN090001 as assigned already (line 6)"},
        // "Next" set back by hand.
        DamagedList{"NextSetBack",
                    HundredRecords().replace(QStringLiteral("Next=90101"), QStringLiteral("Next=90100")).toLatin1(),
                    "records VN090100 as assigned already (line 105)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A list saved as UTF-16 on a Windows station is drawn from as it stands and
// stays UTF-16 with CR LF: "Next" counts up, the record goes at the end of
// its section, nothing else changes.
TEST_F(SerialNumberListTest, Utf16ListIsDrawnFromAndKeepsItsForm)
{
    // The expected result is the same text with Next raised by one and the new record appended as
    // the last line of its section, encoded the same way.
    WriteList(Utf16Le(HundredRecords()));
    const DrawnSerialNumber drawn = list.Draw(QStringLiteral("QuarnController2"), QStringLiteral("new record"));
    ASSERT_TRUE(drawn.ok) << drawn.error.toStdString();
    EXPECT_EQ(drawn.serialNumber, QStringLiteral("VN090101"));
    QString expected = HundredRecords().replace(QStringLiteral("Next=90101"), QStringLiteral("Next=90102"));
    expected += QStringLiteral("VN090101=new record\r\n");
    EXPECT_EQ(ListText(), Utf16Le(expected));
}

TEST_F(SerialNumberListTest, MissingFolderIsReportedAndNothingWritten)
{
    // By default a missing folder is not created, so the draw fails and the folder still does not
    // exist afterwards.
    SerialNumberList missing(dir.filePath(QStringLiteral("CommonModule/SerialNumberList.INI")));
    const DrawnSerialNumber drawn = missing.Draw(QStringLiteral("QuarnController1"), kRecord);
    EXPECT_FALSE(drawn.ok);
    EXPECT_THAT(drawn.error.toStdString(), HasSubstr("cannot be written"));
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("CommonModule"))).exists());

    // With true as the second argument, the missing folders are made and the draw succeeds.
    SerialNumberList perUser(dir.filePath(QStringLiteral("user/data/SerialNumberList.INI")), true);
    EXPECT_TRUE(perUser.Draw(QStringLiteral("QuarnController1"), kRecord).ok);
}

TEST_F(SerialNumberListTest, ListHeldByAnotherStationIsRefusedAfterTheWait)
{
    // The list is guarded by "<list>.lock"; a QLockFile held here stands for another station
    // holding the list.
    QLockFile other(Path() + QStringLiteral(".lock"));
    ASSERT_TRUE(other.tryLock(0));
    // Bounds the wait so the refusal comes after about 30 ms; once the lock is released the next
    // draw succeeds.
    list.SetLockWait(30ms);
    const DrawnSerialNumber drawn = list.Draw(QStringLiteral("QuarnController1"), kRecord);
    EXPECT_FALSE(drawn.ok);
    EXPECT_THAT(drawn.error.toStdString(), HasSubstr("in use"));
    other.unlock();
    EXPECT_TRUE(list.Draw(QStringLiteral("QuarnController1"), kRecord).ok);
}

TEST_F(SerialNumberListTest, EmptyLockLeftByAKilledStationIsTakenOverAfterTheGrace)
{
    // A station killed between creating its lock file and writing it.
    QFile stale(Path() + QStringLiteral(".lock"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    // A 20 s wait with a 30 ms grace: finishing well under 10 s shows the empty lock was taken
    // over rather than waited out.
    list.SetLockWait(20s);
    list.SetEmptyLockGrace(30ms);
    QElapsedTimer took;
    took.start();

    const DrawnSerialNumber drawn = list.Draw(QStringLiteral("QuarnController1"), kRecord);

    EXPECT_TRUE(drawn.ok) << drawn.error.toStdString();
    EXPECT_EQ(drawn.serialNumber, QStringLiteral("VN090001"));
    EXPECT_LT(took.elapsed(), 10000) << "taken over, not waited out";
    // The lock is released when the draw finishes, so no lock file is left behind.
    EXPECT_FALSE(QFile::exists(Path() + QStringLiteral(".lock")));
}

// A live station creates its lock and writes it in two steps; held up
// between them (a loaded machine, a network drive), its lock stays empty
// for a while and is still its own.
TEST_F(SerialNumberListTest, EmptyLockOfAStationHeldUpWhileTakingItIsNotTakenOver)
{
    // The file is kept open and empty, just as a station would leave it between creating and
    // writing its lock.
    QFile taking(Path() + QStringLiteral(".lock"));
    ASSERT_TRUE(taking.open(QIODevice::WriteOnly));
    for (int i = 0; i < 3; ++i) {
        // TryDraw does not wait: it reports busy at once, so three tries over about 300 ms show
        // that the default grace leaves such a lock alone.
        const DrawnSerialNumber drawn = list.TryDraw(QStringLiteral("QuarnController1"), kRecord);
        EXPECT_TRUE(drawn.busy) << i;
        QTest::qWait(100);
    }
    EXPECT_TRUE(taking.exists());
    EXPECT_TRUE(ListText().isEmpty()) << "nothing drawn";
}

TEST_F(SerialNumberListTest, LockHeldByAStationIsNotTakenForAStaleOne)
{
    // tryLock writes its content into the lock file, so the lock is not empty, and a grace meant
    // only for empty locks must not apply.
    QLockFile other(Path() + QStringLiteral(".lock"));
    ASSERT_TRUE(other.tryLock(0));
    constexpr auto kGrace = 20ms;
    list.SetEmptyLockGrace(kGrace);
    for (int i = 0; i < 3; ++i) {
        const DrawnSerialNumber drawn = list.TryDraw(QStringLiteral("QuarnController1"), kRecord);
        EXPECT_TRUE(drawn.busy);
        // Each pause lasts at least the whole grace, so by the third try the lock is older than
        // the grace and is still honoured.
        QTest::qWait(static_cast<int>(kGrace.count()));
    }
    EXPECT_TRUE(QFile::exists(Path() + QStringLiteral(".lock")));
}

TEST_F(SerialNumberListTest, TwoStationsDrawingAtOnceNeverGetTheSameNumber)
{
    constexpr int kDraws = 20;
    std::vector<QStringList> drawn(2);
    std::vector<std::thread> stations;
    for (std::size_t s = 0; s < drawn.size(); ++s) {
        stations.emplace_back([this, s, &drawn] {
            SerialNumberList station(Path());  // each station its own object and lock
            // A station waiting for the list tries again every few
            // milliseconds; the one holding it draws again at once, so one
            // wait may last the other's whole run of draws, each a synced
            // save (seconds each on a disk busy with builds).
            station.SetLockWait(std::chrono::minutes(5));
            for (int i = 0; i < kDraws; ++i) {
                const DrawnSerialNumber d = station.Draw(QStringLiteral("QuarnController2"), kRecord);
                // On failure the error text is stored instead, so it fails the VN09 check and
                // shows in the output.
                drawn[s] << (d.ok ? d.serialNumber : d.error);
            }
        });
    }
    for (std::thread& t : stations)
        t.join();
    QSet<QString> all;
    for (const QStringList& numbers : drawn) {
        for (const QString& n : numbers) {
            EXPECT_TRUE(n.startsWith(QStringLiteral("VN09"))) << n.toStdString();
            all.insert(n);
        }
    }
    // 40 distinct entries means no number was handed out twice.
    EXPECT_EQ(all.size(), 2 * kDraws);
    // 20 draws from each of the two stations, started from 90001, leave Next at 90041, and the
    // last number handed out is VN090040.
    EXPECT_TRUE(HasEntry(QStringLiteral("Next"), QString::number(90001 + 2 * kDraws)));
    EXPECT_TRUE(HasEntry(QStringLiteral("VN090040"), kRecord));
}

TEST(SerialNumberText, SectionPerModel)
{
    EXPECT_EQ(SerialNumberSection(FixtureType::Quarn1), QStringLiteral("QuarnController1"));
    EXPECT_EQ(SerialNumberSection(FixtureType::Quarn2), QStringLiteral("QuarnController2"));
    EXPECT_EQ(SerialNumberSection(FixtureType::Glenk1), QStringLiteral("GlenkController1"));
    EXPECT_EQ(SerialNumberSection(FixtureType::Quarn3), QStringLiteral("QuarnController3"));
    EXPECT_EQ(SerialNumberSection(FixtureType::Glenk2), QStringLiteral("GlenkController2"));
    // Models with no list section (None, Wendle1) give an empty name.
    EXPECT_TRUE(SerialNumberSection(FixtureType::None).isEmpty());
    EXPECT_TRUE(SerialNumberSection(FixtureType::Wendle1).isEmpty());
}

TEST(SerialNumberText, FormatCheckWantsExactlyEightCharacters)
{
    // Only the length counts here: 8 passes, while 7, 9 and empty fail.
    EXPECT_TRUE(SerialNumberFormatOk(QStringLiteral("QC312345")));
    EXPECT_FALSE(SerialNumberFormatOk(QStringLiteral("QC31234")));
    EXPECT_FALSE(SerialNumberFormatOk(QStringLiteral("QC3123456")));
    EXPECT_FALSE(SerialNumberFormatOk(QString()));
}

TEST(SerialNumberText, AssignmentRecordJoinsTheIdentityTextsAndTheTime)
{
    DeviceStatus status;
    status.SetLocale(QLocale::c());
    status.SetFirmwareApiLevel(3);
    status.SetBtleApiLevel(0);
    status.SetBuildNumber(0x010203);
    // The third part, -1, does not appear in the text; the build number prints as six hex digits,
    // 010203.
    status.SetFirmwareVer({2, 7, -1, 0x010203});
    const QDateTime when(QDate(2024, 5, 6), QTime(7, 8, 9));
    const QString record = AssignmentRecord(status, when, QLocale::c());
    // The fields are joined with ", ", and the time is appended in the given locale's short
    // format, so the test does not depend on the machine's locale.
    EXPECT_EQ(record, QStringLiteral("Firmware Ver=2.7.010203, PC API Level=3, BTLE API Level=0, Build#=010203, ") +
                          QLocale::c().toString(when, QLocale::ShortFormat));
    EXPECT_EQ(AssignmentConsoleLine(QStringLiteral("VN090001"), QStringLiteral("R")),
              QStringLiteral("S/N:VN090001->R"));
}

TEST(SerialNumberText, ListLocationFromTheSetting)
{
    // An empty setting gives the default location; only the file name is checked because the
    // folder depends on the machine.
    const SerialNumberListLocation byDefault = ResolveSerialNumberList(QString(), QStringLiteral("/opt/qz"));
    EXPECT_TRUE(byDefault.path.endsWith(QStringLiteral("/SerialNumberList.INI")));
    const SerialNumberListLocation folder =
        ResolveSerialNumberList(QStringLiteral("/srv/line"), QStringLiteral("/opt"));
    // A folder setting gets SerialNumberList.INI appended, and that folder is not created.
    EXPECT_EQ(folder.path, QStringLiteral("/srv/line/SerialNumberList.INI"));
    EXPECT_FALSE(folder.createFolder);
    // A setting that ends in a file name is used as it stands.
    EXPECT_EQ(ResolveSerialNumberList(QStringLiteral("/srv/line/Station.ini"), QStringLiteral("/opt")).path,
              QStringLiteral("/srv/line/Station.ini"));
    // A relative setting is resolved against the program folder given as the second argument.
    EXPECT_EQ(ResolveSerialNumberList(QStringLiteral("shared"), QStringLiteral("/opt/qz")).path,
              QStringLiteral("/opt/qz/shared/SerialNumberList.INI"));
}

TEST(SerialNumberText, ListSettingIsReadFromSetup)
{
    QTemporaryDir dir;
    QFile f(QDir(dir.path()).filePath(SETTINGS_FILE_NAME));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The key "Serial Number List" under [Setup] is read as written, a UNC-style path included.
    f.write("[Setup]\nSerial Number List = //server/line/SerialNumberList.INI\n");
    f.close();
    Settings settings(dir.path(), QString());
    KnownDevices known;
    settings.LoadSettings(known);
    EXPECT_EQ(settings.Values().SerialNumberList, QStringLiteral("//server/line/SerialNumberList.INI"));
    // A folder with no settings file leaves the setting empty, which selects the default location.
    Settings none(dir.filePath(QStringLiteral("missing")), QString());
    none.LoadSettings(known);
    EXPECT_TRUE(none.Values().SerialNumberList.isEmpty());
}

// "Set S/N" with "S/N fm Database" through the command window's core.
TEST_F(SerialNumberListTest, SetFromListDrawsForTheConnectedModelAndSendsIt)
{
    DeviceStatus status;
    MemoryDumpState dump;
    FakeConsole console;
    std::vector<std::vector<std::uint8_t>> sent;
    DebugCommands commands(
        [&sent](std::uint8_t command, std::span<const std::uint8_t> payload) {
            EXPECT_EQ(command, CMD_SET_SERIAL_NUMBER);
            sent.emplace_back(payload.begin(), payload.end());
            return true;
        },
        status, dump, console);
    const QDateTime when(QDate(2024, 5, 6), QTime(7, 8, 9));

    // With no fixture type known, the command refuses before drawing, so no list file is created.
    const SetSerialNumberResult none = commands.SetSerialNumberFromList(list, when, QLocale::c());
    EXPECT_EQ(none.error, QStringLiteral("No Device is connected"));
    EXPECT_FALSE(QFile::exists(Path()));

    // Glenk2 maps to the GlenkController2 section, which has no entry in the empty list, so the
    // default VN090001 is drawn.
    status.SetFixtureType(FixtureType::Glenk2);
    const SetSerialNumberResult r = commands.SetSerialNumberFromList(list, when, QLocale::c());
    EXPECT_TRUE(r.sent);
    EXPECT_EQ(r.serialNumber, QStringLiteral("VN090001"));
    ASSERT_EQ(sent.size(), 1u);
    // The first 8 payload bytes are the number's ASCII characters.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(sent[0].data()), 8), QByteArray("VN090001"));
    ASSERT_EQ(console.Texts().size(), 1);
    // Exactly one console line pairs the number with a record built from the same time and locale.
    EXPECT_EQ(console.Texts()[0], QStringLiteral("S/N:VN090001->") + AssignmentRecord(status, when, QLocale::c()));
}

}  // namespace
