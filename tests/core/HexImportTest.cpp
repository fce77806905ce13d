/*
 * Checks the importer that reads hex records from a QIODevice and stores their bytes in
 * UpgradeData's WriteImage through the device's memory range slots. The fixture sets up one
 * program range, sizes the images and feeds text through a QBuffer, optionally in small read
 * blocks, so each test sees both the console lines the importer writes and the bytes it stored.
 * Parameterised cases cover rejected lines and the address mapping across slots. A randomised
 * round compares whole imports with a byte-by-byte model built on the importer's own
 * MapHexAddress.
 */
#include "core/firmware/HexImport.h"
#include "core/firmware/UpgradeData.h"

#include "support/FakeUpgradeConsole.h"
#include "support/HexRecords.h"

#include <QBuffer>

#include <gmock/gmock.h>

#include <random>

using namespace qz;
using namespace qz::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Fills one slot of DeviceData.MemoryRanges. bufferPtr is the image offset a slot maps to; left at
// 0 for a program range, an address maps to the same index, as the Program mapping case (0x1234 to
// 0x1234) shows.
void SetRange(UpgradeData& data, int slot, MemRangeType kind, std::uint32_t start, std::uint32_t end,
              std::uint32_t bufferPtr = 0)
{
    MemoryRangeRec& r = data.DeviceData.MemoryRanges[slot];
    r.MemoryRange = static_cast<std::uint8_t>(kind);
    r.MemoryStart = start;
    r.MemoryEnd = end;
    r.DataBufferPtr = bufferPtr;
}

// Program memory 0x1000..0x20000 in slot 1, images sized as on connection.
class HexImportTest : public ::testing::Test {
protected:
    // RAMBufferSize sits 128 past the range end, so every program address maps inside the buffer.
    // SizeImages leaves unwritten bytes at 0xFF, which the gap checks below rely on.
    HexImportTest()
    {
        SetRange(data, 1, MemRangeType::MemProgram, 0x1000, 0x20000);
        data.RAMBufferSize = 0x20000 + 128;
        data.SizeImages();
    }

    // A block of 0 keeps the importer's own read size; any other value makes it read the file in
    // pieces of that many bytes.
    bool Import(const QByteArray& text, std::size_t block = 0)
    {
        QBuffer file;
        file.setData(text);
        file.open(QIODevice::ReadOnly);
        if (block > 0)
            importer.SetReadBlock(block);
        const bool ok = importer.ImportHexFile(file);
        // Each import closes the file itself, whether it succeeds or not.
        EXPECT_FALSE(file.isOpen()) << "the import closes the file";
        return ok;
    }

    // Copies WriteImage[at, at + n) so it can be compared with a byte list.
    std::vector<std::uint8_t> Image(std::size_t at, std::size_t n) const
    {
        return {data.WriteImage.begin() + static_cast<std::ptrdiff_t>(at),
                data.WriteImage.begin() + static_cast<std::ptrdiff_t>(at + n)};
    }

    UpgradeData data;
    FakeUpgradeConsole console;
    HexImporter importer{data, console};
};

// name becomes the test name; line is the one console line the bad text must produce.
struct RejectCase {
    const char* name;
    QByteArray text;
    QString line;
};

class HexImportRejects : public HexImportTest, public ::testing::WithParamInterface<RejectCase> {};

// A good record comes before the bad line and another after it, so the check shows that reading
// stops at the error but keeps what was already stored.
TEST_P(HexImportRejects, EndsWithTheErrorLineAndKeepsWhatWasStored)
{
    const QByteArray good = DataRecord(0x1000, {0x11, 0x22}) + "\n";
    EXPECT_FALSE(Import(good + GetParam().text + "\n" + DataRecord(0x1010, {0x33}) + "\n"));
    ASSERT_FALSE(console.all.isEmpty());
    EXPECT_EQ(console.all.last(), GetParam().line);
    // Exactly one console line: no success or "Nothing was imported!" line follows an error.
    EXPECT_EQ(console.all.size(), 1) << console.all.join('|').toStdString();
    EXPECT_EQ(Image(0x1000, 2), (std::vector<std::uint8_t>{0x11, 0x22}));
    EXPECT_EQ(data.WriteImage[0x1010], 0xFF) << "nothing after the bad line is read";
}

INSTANTIATE_TEST_SUITE_P(
    Lines, HexImportRejects,
    ::testing::Values(
        RejectCase{"NoColon", "1000000000", "Error: Hex file is not formatted correctly"},
        RejectCase{"TenCharacters", ":00000001F", "Error: Hex file is not formatted correctly"},
        RejectCase{"EmptyLine", "", "Error: Hex file is not formatted correctly"},
        RejectCase{"BadChecksum", ":02100000AABB00", "Error: Line checksum is bad"},
        // A checksum with a leading zero has the right value but the wrong length.
        RejectCase{"DataRecordTooLong", ":01100000AB0" + DataRecord(0x1000, {0xAB}).right(2),
                   "Error: Formatting error in line"},
        RejectCase{"LinearRecordTooLong", ":020000040001" + QByteArray("0F9"),
                   "Error: Formatting error in line of linear address record"},
        RejectCase{"SegmentRecordTooLong", ":020000021000" + QByteArray("0EC"),
                   "Error: Formatting error in line of linear address record"},
        RejectCase{"TrailingBlank", DataRecord(0x1020, {0x01}) + " ",
                   "Error: '" + DataRecord(0x1020, {0x01}).right(2) + " ' is not a valid hexadecimal number in line 2"},
        RejectCase{"NotHexData", ":02100000ZZ0000", "Error: 'ZZ' is not a valid hexadecimal number in line 2"},
        // A digit deep inside a long record, where sixteen bytes are decoded at once.
        RejectCase{"NotHexInALongRecord", DataRecord(0x1020, std::vector<std::uint8_t>(32, 0x11)).replace(50, 1, "x"),
                   "Error: '1x' is not a valid hexadecimal number in line 2"},
        RejectCase{"NotHexCount", ":G2100000AABB00", "Error: 'G2100000' is not a valid hexadecimal number in line 2"},
        RejectCase{"DataShorterThanCount", ":10100000AABB", "Error: '' is not a valid hexadecimal number in line 2"}),
    [](const auto& info) { return std::string(info.param.name); });

// Type 4 sets the upper 16 address bits (0x0001 gives 0x10010 for offset 0x0010). Type 2 gives a
// base of its value times 16 (0x1000 gives 0x10000, so offset 0x0020 lands at 0x10020). Types 3
// and 5 store nothing, and records after end-of-file are still read.
TEST_F(HexImportTest, RecordTypesAndExtendedAddresses)
{
    const QByteArray text = HexFile({
        DataRecord(0x1000, {0x01, 0x02, 0x03}), HexRecord(0, 0x1100, {}),  // LL = 0 stores nothing
        HexRecord(3, 0x0000, {0x00, 0x00, 0x12, 0x34}),                    // start segment: ignored
        LinearAddressRecord(0x0001), DataRecord(0x0010, {0xA1}),           // 0x10010
        HexRecord(2, 0, {0x10, 0x00}),                                     // segment base 0x10000
        DataRecord(0x0020, {0xB2}),                                        // 0x10020
        HexRecord(5, 0, {0x00, 0x00, 0x10, 0x00}),                         // start linear: ignored
        EndOfFileRecord(), LinearAddressRecord(0x0000),
        DataRecord(0x1F00, {0xC3}),  // after end of file, still imported
    });
    EXPECT_TRUE(Import(text));
    EXPECT_THAT(console.all, ElementsAre("Hex File imported successfully."));
    EXPECT_EQ(Image(0x1000, 4), (std::vector<std::uint8_t>{0x01, 0x02, 0x03, 0xFF}));
    EXPECT_EQ(data.WriteImage[0x1100], 0xFF);
    EXPECT_EQ(data.WriteImage[0x10010], 0xA1);
    EXPECT_EQ(data.WriteImage[0x10020], 0xB2);
    EXPECT_EQ(data.WriteImage[0x1F00], 0xC3);
    // 6 = 3 bytes at 0x1000 + 1 at 0x10010 + 1 at 0x10020 + 1 at 0x1F00; the zero-length record
    // adds nothing.
    EXPECT_EQ(importer.LastImport().bytesStored, 6);
}

TEST_F(HexImportTest, LowerCaseDigitsAndEveryLineEnd)
{
    const QByteArray a = DataRecord(0x1000, {0xAB, 0xCD}).toLower();
    const QByteArray b = DataRecord(0x1002, {0xEF});
    // CR LF, lone CR, LF, and two texts with no end after the last line; lower-case hex digits
    // appear only in the first record.
    for (const QByteArray& text : {a + "\r\n" + b + "\r\n", a + "\r" + b + "\r", a + "\n" + b, a + "\r" + b}) {
        // Resets the image to unwritten bytes so each line-end style is judged on its own.
        data.SizeImages();
        console.Clear();
        EXPECT_TRUE(Import(text)) << text.toStdString();
        EXPECT_EQ(Image(0x1000, 3), (std::vector<std::uint8_t>{0xAB, 0xCD, 0xEF}));
    }
}

// 40 four-byte records with CR LF, CR and LF in turn; the block sizes put read boundaries inside
// records and between the CR and LF of an end.
TEST_F(HexImportTest, BlockBoundariesFallAnywhereInALine)
{
    QByteArray text;
    for (std::uint16_t i = 0; i < 40; ++i)
        text +=
            DataRecord(static_cast<std::uint16_t>(0x1000 + 4 * i), {std::uint8_t(i), 1, 2, 3}) + (i % 3 == 0   ? "\r\n"
                                                                                                  : i % 3 == 1 ? "\r"
                                                                                                               : "\n");
    for (std::size_t block : {1, 2, 3, 7, 19, 64}) {
        data.SizeImages();
        EXPECT_TRUE(Import(text, block)) << "block " << block;
        EXPECT_EQ(importer.LastImport().lines, 40) << "block " << block;
        // The last record, i = 39, starts at 0x1000 + 156.
        EXPECT_EQ(Image(0x1000 + 4 * 39, 4), (std::vector<std::uint8_t>{39, 1, 2, 3})) << "block " << block;
    }
}

// 3000 lines each ended by a lone CR, then end-of-file and one LF: 3001 lines. The last data byte
// is at 0x1000 + 16 * 3000 - 1 = 0xCB7F.
TEST_F(HexImportTest, ManyLinesEndedByLoneCarriageReturnsBeforeOneLineFeed)
{
    QByteArray text;
    for (std::uint16_t i = 0; i < 3000; ++i)
        text += DataRecord(static_cast<std::uint16_t>(0x1000 + 16 * i), std::vector<std::uint8_t>(16, 0xA5)) + "\r";
    EXPECT_TRUE(Import(text + EndOfFileRecord() + "\n"));
    EXPECT_EQ(importer.LastImport().lines, 3001);
    EXPECT_EQ(data.WriteImage[0x1000 + 16 * 3000 - 1], 0xA5);
}

// A line far longer than any record is judged by its head, so the verdict
// is the same whether it lies in one read block or is never held whole (it
// used to name a hex number in one case and the length in the other).
TEST_F(HexImportTest, AVeryLongLineIsRejectedWithoutHoldingItWhole)
{
    struct Case {
        QByteArray line;
        const char* error;
    };
    // A count of zeros, a linear-address type with a long tail, a non-hex digit in the head, and a
    // line with no colon.
    const Case cases[] = {
        {":" + QByteArray(100000, '0'), "Error: Formatting error in line"},
        {":00000004" + QByteArray(6000, '0'), "Error: Formatting error in line of linear address record"},
        {":0100000" + QByteArray("x") + QByteArray(6000, '0'), "Error: '0100000x' is not a valid hexadecimal number"},
        {QByteArray(6000, 'A'), "Error: Hex file is not formatted correctly"},
    };
    for (const Case& c : cases) {
        // 64 KiB holds each line whole; 512 and 7 split it across many reads.
        for (const std::size_t block : {std::size_t{1} << 16, std::size_t{512}, std::size_t{7}}) {
            console.all.clear();
            EXPECT_FALSE(Import(DataRecord(0x1000, {1}) + "\n" + c.line + "\n", block));
            ASSERT_EQ(console.all.size(), 1) << block;
            // Only the start is compared, because a message may go on to name the line number.
            EXPECT_TRUE(console.all.last().startsWith(QLatin1String(c.error))) << console.all.last().toStdString();
        }
    }
}

// Linear address 0x0030 puts the record at 0x300000, outside the only range, so nothing is stored
// and the import fails after the passed-over line.
TEST_F(HexImportTest, NothingImportedWhenEverythingLiesOutsideTheRanges)
{
    const QByteArray text = HexFile({LinearAddressRecord(0x0030), DataRecord(0x0000, {1, 2}), EndOfFileRecord()});
    EXPECT_FALSE(Import(text));
    EXPECT_THAT(console.all,
                ElementsAre("Memory address outside range of PIC addresses: 2 bytes passed over, the first at 00300000",
                            "Nothing was imported!"));
}

// Offset 0xFFFE at upper 0x0001 is 0x1FFFE: bytes 3 and 4 land at 0x1FFFE and 0x1FFFF, while 5 and
// 6 fall at 0x20000 and past it, outside the exclusive end. The first record at 0xFFFE stores
// normally.
TEST_F(HexImportTest, BytesOutsideTheRangesAreCountedWithoutFailingTheImport)
{
    // A record straddling the end of program memory: its tail is outside.
    const QByteArray text = HexFile(
        {DataRecord(0xFFFE, {1, 2}), LinearAddressRecord(0x0001), DataRecord(0xFFFE, {3, 4, 5, 6}), EndOfFileRecord()});
    EXPECT_TRUE(Import(text));
    EXPECT_THAT(console.all,
                ElementsAre("Memory address outside range of PIC addresses: 2 bytes passed over, the first at 00020000",
                            "Hex File imported successfully."));
    EXPECT_EQ(Image(0x1FFFE, 2), (std::vector<std::uint8_t>{3, 4}));
}

TEST_F(HexImportTest, EmptyFileAndAllRangesNone)
{
    EXPECT_FALSE(Import(""));
    EXPECT_THAT(console.all, ElementsAre("Nothing was imported!"));

    // With the ranges cleared, no address maps anywhere, so even a record inside the fixture's
    // former range stores nothing.
    data.ClearDeviceData();
    console.Clear();
    EXPECT_FALSE(Import(HexFile({DataRecord(0x1000, {1})})));
    EXPECT_EQ(console.all.last(), "Nothing was imported!");
}

// A range starting at 0 maps its addresses to index 0, as the StartZeroMapsToZero case shows for
// 0x10, and a byte mapped to index 0 is never stored, so index 0 keeps its 0xFF.
TEST_F(HexImportTest, ARangeStartingAtZeroStoresNothing)
{
    data.ClearDeviceData();
    SetRange(data, 1, MemRangeType::MemProgram, 0, 0x1000);
    EXPECT_FALSE(Import(HexFile({DataRecord(0x0000, {1, 2}), DataRecord(0x0800, {3})})));
    EXPECT_THAT(console.all, ElementsAre("Nothing was imported!"));
    EXPECT_EQ(Image(0, 2), (std::vector<std::uint8_t>{0xFF, 0xFF}));
}

// The image is not reset between imports: only the bytes the second file names change.
TEST_F(HexImportTest, ASecondImportOverlaysTheFirst)
{
    EXPECT_TRUE(Import(HexFile({DataRecord(0x1000, {1, 2, 3, 4})})));
    EXPECT_TRUE(Import(HexFile({DataRecord(0x1002, {9}), DataRecord(0x1010, {8})})));
    EXPECT_EQ(Image(0x1000, 4), (std::vector<std::uint8_t>{1, 2, 9, 4}));
    EXPECT_EQ(data.WriteImage[0x1010], 8);
}

TEST_F(HexImportTest, IndexesBeyondTheBufferAreReportedAndNotStored)
{
    // Shrinks the buffer below the range end so the last bytes of the record map past it.
    data.RAMBufferSize = 0x2000;
    data.SizeImages();
    EXPECT_TRUE(Import(HexFile({DataRecord(0x1FFE, {1, 2, 3, 4})})));
    // 0x2000 equals RAMBufferSize: dropped without a line; 0x2001 gets the
    // mapping's line and the store's line.
    EXPECT_THAT(console.all, ElementsAre("Buffer PTR out of range:2001", "Buffer PTR out of range:2001",
                                         "Hex File imported successfully."));
    EXPECT_EQ(Image(0x1FFE, 2), (std::vector<std::uint8_t>{1, 2}));

    // With tracing off, the out-of-range lines are not written, though the bytes stay dropped.
    data.UpgradeTraceLevel = 0;
    console.Clear();
    EXPECT_TRUE(Import(HexFile({DataRecord(0x1FFE, {1, 2, 3, 4})})));
    EXPECT_THAT(console.all, ElementsAre("Hex File imported successfully."));
}

// found and index are what MapHexAddress must return; index is 0 whenever found is false.
struct MapCase {
    const char* name;
    std::uint32_t address;
    bool found;
    std::uint64_t index;
};

class MapHexAddressTest : public HexImportTest, public ::testing::WithParamInterface<MapCase> {
protected:
    MapHexAddressTest()
    {
        data.ClearDeviceData();
        // The EEPROM slot lies inside the program slot; being earlier, it decides those addresses.
        SetRange(data, 1, MemRangeType::MemEEPROM, 0x1800, 0x1900, 0x100);  // wins over slot 2
        SetRange(data, 2, MemRangeType::MemProgram, 0x1000, 0x2000);
        SetRange(data, 3, MemRangeType::MemConfig, 0x300000, 0x30000E, 0x2010);
        SetRange(data, 4, MemRangeType::MemUserID, 0x200000, 0x200008);   // never matches
        SetRange(data, 0, MemRangeType::MemProgram, 0x400000, 0x400100);  // slot 0 is not consulted
        SetRange(data, 5, MemRangeType::MemProgram, 0, 0x800);
    }
};

// Only slots 1 onward are searched, in slot order, and the first range holding the address wins.
TEST_P(MapHexAddressTest, MapsThroughTheFirstMatchingSlot)
{
    const HexImporter::MappedAddress m = importer.MapHexAddress(GetParam().address);
    EXPECT_EQ(m.found, GetParam().found);
    EXPECT_EQ(m.index, GetParam().index);
}

// EarlierSlotWins: 0x1850 is 0x50 into the EEPROM slot, 0x100 + 0x50 = 0x150. ConfigLast: 0x30000D
// is 0xD past 0x300000, 0x2010 + 0xD = 0x201D; 0x30000E is the exclusive end.
INSTANTIATE_TEST_SUITE_P(Addresses, MapHexAddressTest,
                         ::testing::Values(MapCase{"Program", 0x1234, true, 0x1234},
                                           MapCase{"EarlierSlotWins", 0x1850, true, 0x150},
                                           MapCase{"ConfigLast", 0x30000D, true, 0x201D},
                                           MapCase{"ConfigEndExclusive", 0x30000E, false, 0},
                                           MapCase{"UserIdNeverMatches", 0x200004, false, 0},
                                           MapCase{"SlotZeroNotConsulted", 0x400010, false, 0},
                                           MapCase{"StartZeroMapsToZero", 0x10, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Range bounds are device addresses; with two bytes per address the hex addresses are twice that,
// so the program range covers hex 0x1000 to 0x2000 and 0x2000 is outside it.
TEST_F(HexImportTest, BytesPerAddressScaleTheMapping)
{
    data.ClearDeviceData();
    data.BytesPerAddressProgram = 2;
    data.BytesPerAddressEEPROM = 2;
    SetRange(data, 1, MemRangeType::MemProgram, 0x800, 0x1000);
    SetRange(data, 2, MemRangeType::MemEEPROM, 0x7FF000, 0x7FF100, 0x3000);
    EXPECT_EQ(importer.MapHexAddress(0x1001).index, 0x801u);  // device 0x800, second byte
    // Hex 0xFFFE001 is device 0x7FF000, the EEPROM slot's start, second byte: 0x3000 + 1.
    EXPECT_EQ(importer.MapHexAddress(0xFFE001).index, 0x3001u);
    EXPECT_FALSE(importer.MapHexAddress(0x2000).found);

    data.BytesPerAddressProgram = 0;  // no bytes per address: the slot never matches
    EXPECT_FALSE(importer.MapHexAddress(0x1001).found);
}

// The importer copies whole runs of a record at once. Whatever the ranges,
// the result must be the one the byte-by-byte rules give.
TEST(HexImportRuns, CopyingRunsMatchesPlacingEachByte)
{
    // Each round builds random slots, buffer size and records, imports them, and rebuilds the
    // expected image one byte at a time.
    std::mt19937 random(1234);
    auto pick = [&random](std::uint32_t lo, std::uint32_t hi) {
        return std::uniform_int_distribution<std::uint32_t>(lo, hi)(random);
    };
    for (int round = 0; round < 200; ++round) {
        UpgradeData data;
        data.UpgradeTraceLevel = static_cast<int>(pick(0, 1));
        data.BytesPerAddressProgram = static_cast<std::uint16_t>(pick(1, 2));
        data.BytesPerAddressEEPROM = static_cast<std::uint16_t>(pick(1, 3));
        for (int slot = 1; slot < MEMORY_RANGE_SLOTS; ++slot) {
            // Half the slots start at 0, so the index-0 rule is exercised often.
            const std::uint32_t start = pick(0, 1) == 0 ? 0 : pick(1, 0x300);
            SetRange(data, slot, static_cast<MemRangeType>(pick(0, 3)), start, start + pick(0, 0x200), pick(0, 0x400));
        }
        data.RAMBufferSize = pick(0x100, 0x800);
        data.SizeImages();
        // Copied before the import, so the model starts from the same unwritten image.
        UpgradeData expected = data;

        QByteArray text;
        std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> records;
        for (int r = 0; r < 20; ++r) {
            std::vector<std::uint8_t> bytes(pick(1, 40));
            for (std::uint8_t& b : bytes)
                b = static_cast<std::uint8_t>(pick(0, 254));
            const auto at = static_cast<std::uint16_t>(pick(0, 0x900));
            records.emplace_back(at, bytes);
            text += DataRecord(at, bytes) + "\n";
        }

        FakeUpgradeConsole console;
        HexImporter importer(data, console);
        QBuffer file;
        file.setData(text);
        file.open(QIODevice::ReadOnly);
        importer.ImportHexFile(file);

        // The rules one byte at a time, through the importer's own mapping.
        FakeUpgradeConsole expectedConsole;
        HexImporter mapper(expected, expectedConsole);
        for (const auto& [at, bytes] : records) {
            for (std::size_t i = 0; i < bytes.size(); ++i) {
                const auto m = mapper.MapHexAddress(static_cast<std::uint32_t>(at + i));
                // Unmapped bytes and bytes mapped to index 0 are never stored.
                if (!m.found || m.index == 0)
                    continue;
                // Only an index strictly greater than RAMBufferSize gets a line; one equal to it
                // is dropped silently.
                if (expected.UpgradeTraceLevel > 0 && static_cast<std::int64_t>(m.index) > expected.RAMBufferSize)
                    expectedConsole.all << "Buffer PTR out of range:" +
                                               QString::number(m.index, 16).toUpper().rightJustified(4, '0');
                if (m.index < expected.WriteImage.size())
                    expected.WriteImage[m.index] = bytes[i];
            }
        }
        ASSERT_EQ(data.WriteImage, expected.WriteImage) << "round " << round;
        // The importer's lines, minus its closing line and any passed-over summary, must equal the
        // model's buffer lines in order.
        QStringList lines = console.all;
        lines.removeLast();  // the import's closing line
        if (!lines.isEmpty() && lines.last().startsWith("Memory address outside"))
            lines.removeLast();
        ASSERT_EQ(lines, expectedConsole.all) << "round " << round;
    }
}

}  // namespace
