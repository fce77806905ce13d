// The PIC USB HID bootloader through the simulated USB bus: a model board
// restarts into it on 0xEC, answers query, extended query and get data,
// takes erase and program, keeps its flash, and restarts as the model.

#include "SimTestSupport.h"
#include "core/link/CommandCodes.h"
#include "sim/VirtualHidBackend.h"
#include "support/Wait.h"

#include <gmock/gmock.h>

#include <optional>

namespace qz::test {
namespace {

using namespace std::chrono_literals;

// Lays out a 65-byte bootloader report: byte 0 is left zero, byte 1 holds the command, bytes 2 to
// 5 the address little-endian, byte 6 the data length, and the data is right-aligned so it ends at
// byte 64. For example, 20 bytes fill bytes 45 to 64.
QByteArray BootRequest(std::uint8_t command, std::uint32_t address = 0, const QByteArray& data = {})
{
    QByteArray r(65, '\0');
    r[1] = static_cast<char>(command);
    for (int i = 0; i < 4; ++i)
        r[2 + i] = static_cast<char>(address >> (8 * i));
    r[6] = static_cast<char>(data.size());
    if (!data.isEmpty())
        r.replace(65 - data.size(), data.size(), data);  // short data at the end of the field
    return r;
}

// Get data sends no data but names the wanted size in the length byte, so byte 6 is overwritten
// after BootRequest.
QByteArray GetDataRequest(std::uint32_t address, int size)
{
    QByteArray r = BootRequest(BOOT_GET_DATA, address);
    r[6] = static_cast<char>(size);
    return r;
}

// Gives the bytes seed, seed+1, … wrapping through char, so each program call writes a
// recognisable run.
QByteArray Pattern(int size, int seed)
{
    QByteArray out;
    for (int i = 0; i < size; ++i)
        out.append(static_cast<char>(seed + i));
    return out;
}

// Reads four bytes from `at` as a little-endian value; going from the highest index down shifts
// each earlier byte below the later ones. Bytes 01 02 00 00 give 0x201.
std::uint32_t Le32(const QByteArray& bytes, int at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<std::uint8_t>(bytes.at(at + i));
    return v;
}

class HidBootloader : public ::testing::Test {
protected:
    void Start(SimConfig config)
    {
        // A short reattach delay keeps the board's leave-and-return quick compared with the 2 s
        // waits.
        config.faults.reattachDelayMs = 5;
        board = backend.AddBoard(config);
    }

    // Waits until the bus shows one device with these identifiers and opens it.
    std::unique_ptr<HidDevice> OpenWhenPresent(UsbIds ids)
    {
        // Polls Enumerate until a device with both identifiers shows up; when several match, the
        // last one wins. Gives nullptr after 2 s without a match.
        std::optional<HidDeviceInfo> found;
        WaitUntil(
            [this, ids, &found] {
                for (const HidDeviceInfo& info : backend.Enumerate()) {
                    if (info.vendorId == ids.vendorId && info.productId == ids.productId)
                        found = info;
                }
                return found.has_value();
            },
            2000ms);
        if (!found)
            return nullptr;
        auto device = backend.Open(*found, nullptr, nullptr);
        QObject::connect(device.get(), &HidDevice::inputReport, device.get(),
                         [this](const QByteArray& data) { replies.append(data); });
        return device;
    }

    std::unique_ptr<HidDevice> EnterBootloader()
    {
        // Opens the model by its configured ids and sends the enter command after a zero report
        // byte, then waits for the bootloader's own ids to appear.
        auto model = OpenWhenPresent(board->Config().identity.usbIds);
        EXPECT_TRUE(model && model->WriteReport(QByteArray(1, '\0') + Request(CMD_ENTER_FIRMWARE_UPDATE)));
        return OpenWhenPresent({BOOTLOADER_VID, BOOTLOADER_PID});
    }

    // Sends a request and waits for its one reply.
    QByteArray Ask(HidDevice& device, const QByteArray& request)
    {
        // Clearing first makes the returned reply belong to this request; an empty array means no
        // reply came within 2 s.
        replies.clear();
        EXPECT_TRUE(device.WriteReport(request));
        WaitUntil([this] { return !replies.isEmpty(); }, 2000ms);
        return replies.isEmpty() ? QByteArray() : replies.front();
    }

    VirtualHidBackend backend;
    SimBoard* board = nullptr;
    QList<QByteArray> replies;
};

TEST_F(HidBootloader, QueryListsTheConfiguredRegions)
{
    Start(DefaultSimConfig(FixtureType::Quarn1));
    auto boot = EnterBootloader();
    ASSERT_TRUE(boot);
    EXPECT_EQ(boot->OutputReportLength(), 65);
    const QByteArray q = Ask(*boot, BootRequest(BOOT_QUERY));
    ASSERT_EQ(q.size(), 64);
    // The 64-byte reply holds the command, 58 and 1, then six 9-byte region entries from byte 3
    // (type, then start and length, each little-endian), and one more byte at 57. The unused
    // entries here are all zero.
    EXPECT_EQ(q.at(0), BOOT_QUERY);
    EXPECT_EQ(q.at(1), 58);
    EXPECT_EQ(q.at(2), 1);
    const std::uint8_t types[] = {1, 2, 3, 0, 0, 0};
    const std::uint32_t starts[] = {0x1000, 0xF00000, 0x300000, 0, 0, 0};
    const std::uint32_t lengths[] = {0x1F000, 0x100, 0x0E, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(static_cast<std::uint8_t>(q.at(3 + 9 * i)), types[i]) << i;
        EXPECT_EQ(Le32(q, 4 + 9 * i), starts[i]) << i;
        EXPECT_EQ(Le32(q, 8 + 9 * i), lengths[i]) << i;
    }
    EXPECT_EQ(static_cast<std::uint8_t>(q.at(57)), 0xA5);

    const QByteArray x = Ask(*boot, BootRequest(BOOT_EXTENDED_QUERY));
    EXPECT_EQ(x.at(0), BOOT_EXTENDED_QUERY);
    // The extended query's erase page size is read as a 32-bit value from byte 11.
    EXPECT_EQ(Le32(x, 11), 64u);  // erase page size
}

TEST_F(HidBootloader, ProgramsReadsBackShortDataAtTheEndAndKeepsItsFlash)
{
    Start(DefaultSimConfig(FixtureType::Quarn2));
    auto boot = EnterBootloader();
    ASSERT_TRUE(boot);
    // 58 bytes fill a whole data field, and the 20-byte tail goes at 0x103A = 0x1000 + 58, right
    // after it.
    const QByteArray full = Pattern(58, 0x10);
    const QByteArray tail = Pattern(20, 0x80);
    ASSERT_TRUE(boot->WriteReport(BootRequest(BOOT_ERASE)));
    ASSERT_TRUE(boot->WriteReport(BootRequest(BOOT_PROGRAM, 0x1000, full)));
    ASSERT_TRUE(boot->WriteReport(BootRequest(BOOT_PROGRAM, 0x103A, tail)));
    ASSERT_TRUE(boot->WriteReport(BootRequest(BOOT_PROGRAM_COMPLETE, 0x103A)));

    // A get-data reply holds the command, the address at bytes 1 to 4 and the count at byte 5,
    // with the data right-aligned to end at byte 63. The full 58 bytes start at byte 6; the 20
    // bytes start at 44, with zeros in 6 to 43.
    const QByteArray whole = Ask(*boot, GetDataRequest(0x1000, 58));
    EXPECT_EQ(whole.at(0), BOOT_GET_DATA);
    EXPECT_EQ(Le32(whole, 1), 0x1000u);
    EXPECT_EQ(whole.at(5), 58);
    EXPECT_EQ(whole.mid(6), full);
    const QByteArray part = Ask(*boot, GetDataRequest(0x103A, 20));
    EXPECT_EQ(part.at(5), 20);
    EXPECT_EQ(part.mid(44), tail);
    EXPECT_EQ(part.mid(6, 38), QByteArray(38, '\0'));

    // Reset: off the bus, back as the model; into the bootloader again, the flash is as programmed.
    ASSERT_TRUE(boot->WriteReport(BootRequest(BOOT_RESET)));
    // Reset takes the bootloader off the bus at once, so the next write fails; EnterBootloader
    // then waits for the model to come back.
    EXPECT_FALSE(boot->WriteReport(BootRequest(BOOT_QUERY)));
    auto again = EnterBootloader();
    ASSERT_TRUE(again);
    EXPECT_EQ(Ask(*again, GetDataRequest(0x1000, 58)).mid(6), full);
}

TEST_F(HidBootloader, ProgrammingWithoutEraseOnlyClearsBits)
{
    Start(DefaultSimConfig(FixtureType::Glenk1));
    auto boot = EnterBootloader();
    ASSERT_TRUE(boot);
    // Without an erase, programming only clears bits: 0xF0 then 0x3C leaves 0xF0 & 0x3C = 0x30.
    // The single byte comes back in the reply's last byte, 63.
    boot->WriteReport(BootRequest(BOOT_PROGRAM, 0x2000, Bytes({0xF0})));
    boot->WriteReport(BootRequest(BOOT_PROGRAM, 0x2000, Bytes({0x3C})));
    EXPECT_EQ(static_cast<std::uint8_t>(Ask(*boot, GetDataRequest(0x2000, 1)).at(63)), 0x30);
}

TEST_F(HidBootloader, FlippedFlashByteReadsBackInverted)
{
    SimConfig config = DefaultSimConfig(FixtureType::Quarn1);
    // The byte at 0x1001 is stored inverted, so 0x22 reads back as 0xDD while its neighbours are
    // unchanged.
    config.faults.flipFlashAddress = 0x1001;
    Start(config);
    auto boot = EnterBootloader();
    ASSERT_TRUE(boot);
    boot->WriteReport(BootRequest(BOOT_PROGRAM, 0x1000, Bytes({0x11, 0x22, 0x33})));
    EXPECT_EQ(Ask(*boot, GetDataRequest(0x1000, 3)).right(3), Bytes({0x11, 0xDD, 0x33}));
}

TEST_F(HidBootloader, SilentBootloaderStopsAnswering)
{
    SimConfig config = DefaultSimConfig(FixtureType::Quarn1);
    // With bootSilentFrom = 2, the first query is answered and the second is not; a 50 ms wait is
    // enough to see the silence.
    config.faults.bootSilentFrom = 2;
    Start(config);
    auto boot = EnterBootloader();
    ASSERT_TRUE(boot);
    EXPECT_EQ(Ask(*boot, BootRequest(BOOT_QUERY)).at(0), BOOT_QUERY);
    replies.clear();
    ASSERT_TRUE(boot->WriteReport(BootRequest(BOOT_QUERY)));
    EXPECT_EQ(WaitUntil([this] { return !replies.isEmpty(); }, 50ms), WaitResult::TimedOut);
}

}  // namespace
}  // namespace qz::test
