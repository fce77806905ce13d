// The Qt-free import writing into a part of an image that holds nothing yet
// (`zorvel hex` builds its output that way): stretches are erased as they
// are first stored in and the rest at the end, which must give exactly the
// image an import into an erased image gives.
#include "hex/HexImageImport.h"
#include "core/firmware/HexDeviceSource.h"

#include "support/HexRecords.h"

#include <QBuffer>

#include <gmock/gmock.h>

#include <random>

using namespace qz;
using namespace qz::test;

namespace {

class NoLines : public HexImportLines {
public:
    void AddImportLine(std::string_view text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
};

// Program memory [0x1000, 0x6000) as the only range; the target holds
// exactly that span.
struct Imported {
    bool ok = false;
    std::vector<std::uint8_t> span;
    std::vector<std::string> lines;
};

Imported ImportInto(const QByteArray& text, bool fresh)
{
    DeviceDataRec device;
    MemoryRangeRec& r = device.MemoryRanges[1];
    r.MemoryRange = static_cast<std::uint8_t>(MemRangeType::MemProgram);
    r.MemoryStart = 0x1000;
    r.MemoryEnd = 0x6000;
    HexImportLayout layout;
    layout.device = &device;
    layout.ramBufferSize = 0x6000 + 128;
    layout.traceLevel = 3;
    Imported result;
    // A fresh target starts as anything but erased bytes.
    result.span.assign(0x5000, fresh ? 0x00 : ERASED_BYTE);
    HexImageTarget target{result.span.data(), 0x1000, result.span.size(), 0x6000 + 128, fresh};
    NoLines lines;
    HexImageImport import(layout, target, lines);
    QBuffer file;
    file.setData(text);
    file.open(QIODevice::ReadOnly);
    HexDeviceSource source(file);
    result.ok = import.Import(source);
    import.FillUntouched();
    result.lines = lines.lines;
    return result;
}

}  // namespace

TEST(HexImageImport, AFreshTargetEndsAsAnImportIntoAnErasedImage)
{
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        // Records in any order, across stretch boundaries, some outside the
        // range and some overwriting others.
        QByteArray text;
        const int records = 1 + static_cast<int>(random() % 40);
        for (int i = 0; i < records; ++i) {
            const auto at = static_cast<std::uint16_t>(0x0F00 + random() % 0x5200);
            std::vector<std::uint8_t> bytes(1 + random() % 32);
            for (std::uint8_t& b : bytes)
                b = static_cast<std::uint8_t>(random() % 3 == 0 ? 0xFF : random());
            text += DataRecord(at, bytes) + "\r\n";
        }
        const Imported fresh = ImportInto(text, true);
        const Imported erased = ImportInto(text, false);
        EXPECT_EQ(fresh.ok, erased.ok);
        EXPECT_EQ(fresh.lines, erased.lines);
        ASSERT_EQ(fresh.span, erased.span) << "round " << round << "\n" << text.toStdString();
    }
    // Nothing stored at all: every byte erased.
    const Imported none = ImportInto(DataRecord(0x0100, {1, 2}), true);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(std::count(none.span.begin(), none.span.end(), ERASED_BYTE), 0x5000);
}
