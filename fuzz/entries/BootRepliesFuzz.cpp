// The bootloader's query and extended query replies as the upgrade takes
// them when it connects: the device information texts, and the memory
// layout the HEX import and the images are built on.

#include "FuzzCheck.h"
#include "FuzzTargets.h"

#include "core/firmware/BootReports.h"
#include "core/firmware/DeviceDataFill.h"
#include "core/firmware/DeviceInfoText.h"
#include "core/firmware/HexImport.h"
#include "core/firmware/UpgradeConsole.h"
#include "core/firmware/UpgradeData.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace qz::fuzz {

namespace {

class NoLines : public UpgradeConsole {
public:
    void AddUpgradeLine(const QString&, UpgradeLineKind) override {}
};

struct Interval {
    std::int64_t lo = 0;
    std::int64_t hi = 0;  // exclusive
};

bool Overlap(const Interval& a, const Interval& b)
{
    return a.lo < b.hi && b.lo < a.hi;
}

BootReport ReportAt(Input input, std::size_t offset)
{
    BootReport report{};
    if (input.size() > offset)
        std::memcpy(report.data(), input.data() + offset, std::min(report.size(), input.size() - offset));
    return report;
}

}  // namespace

void BootReplies(Input input)
{
    const QueryReply query = QueryReply::From(ReportAt(input, 0));
    const ExtendedQueryReply extended = ExtendedQueryReply::From(ReportAt(input, BOOT_REPORT_BYTES));
    QZ_FUZZ_CHECK(DeviceInfoLines(query).size() <= 4 + 3 * BOOT_REGION_COUNT + 1, "too many device info lines");
    QZ_FUZZ_CHECK(!ExtendedDeviceInfoLines(extended).isEmpty(), "no extended device info");

    UpgradeData data;
    data.PrepareForShow();
    data.RAMBufferSize = FillDeviceData(data, query);
    QZ_FUZZ_CHECK(data.RAMBufferSize >= 0, QStringLiteral("an image of %1 bytes").arg(data.RAMBufferSize));
    // Larger layouts are refused when the upgrade connects.
    if (data.RAMBufferSize > MAX_IMAGE_BYTES)
        return;

    // Every area lies inside the image, and the EEPROM and configuration
    // areas lie behind program memory without overlaying it or each other.
    std::vector<Interval> program;
    std::vector<Interval> placed;
    for (const MemoryRangeRec& r : data.DeviceData.MemoryRanges) {
        if (r.MemoryEnd <= r.MemoryStart)
            continue;
        if (r.Kind() == MemRangeType::MemProgram) {
            program.push_back({r.MemoryStart, r.MemoryStart + std::int64_t{r.MemoryEnd - r.MemoryStart} *
                                                                  data.BytesPerAddressProgram});
        } else if (r.Kind() == MemRangeType::MemEEPROM || r.Kind() == MemRangeType::MemConfig) {
            placed.push_back({r.DataBufferPtr, std::int64_t{r.DataBufferPtr} + r.DataBufSize});
        }
    }
    for (const Interval& p : program)
        QZ_FUZZ_CHECK(p.hi <= data.RAMBufferSize,
                      QStringLiteral("program memory ends at %1, the image at %2").arg(p.hi).arg(data.RAMBufferSize));
    for (std::size_t i = 0; i < placed.size(); ++i) {
        QZ_FUZZ_CHECK(placed[i].hi <= data.RAMBufferSize,
                      QStringLiteral("an area ends at %1, the image at %2").arg(placed[i].hi).arg(data.RAMBufferSize));
        for (const Interval& p : program)
            QZ_FUZZ_CHECK(!Overlap(placed[i], p), "an EEPROM or configuration area overlays program memory");
        for (std::size_t j = 0; j < i; ++j)
            QZ_FUZZ_CHECK(!Overlap(placed[i], placed[j]), "two areas overlay each other");
    }

    // The import maps the first and last byte of every area into the image.
    NoLines console;
    HexImporter importer(data, console);
    for (const MemoryRangeRec& r : data.DeviceData.MemoryRanges) {
        if (r.MemoryEnd <= r.MemoryStart || r.Kind() == MemRangeType::MemNone)
            continue;
        for (const std::uint64_t device : {std::uint64_t{r.MemoryStart}, std::uint64_t{r.MemoryEnd} - 1}) {
            if (device > UINT32_MAX)
                continue;
            const HexImporter::MappedAddress m = importer.MapHexAddress(static_cast<std::uint32_t>(device));
            QZ_FUZZ_CHECK(!m.found || static_cast<std::int64_t>(m.index) < data.RAMBufferSize,
                          QStringLiteral("address %1 maps to %2, past the image of %3 bytes")
                              .arg(device)
                              .arg(m.index)
                              .arg(data.RAMBufferSize));
        }
    }
}

}  // namespace qz::fuzz
