// An Intel HEX file imported into the memory image of one of a few device
// layouts, read in 64 KiB blocks and again in blocks of a few bytes: line
// ends and records then fall across every block boundary, and the two
// imports must agree in everything.

#include "FuzzCheck.h"
#include "FuzzTargets.h"

#include "core/firmware/BootReports.h"
#include "core/firmware/DeviceDataFill.h"
#include "core/firmware/HexImport.h"
#include "core/firmware/UpgradeConsole.h"
#include "core/firmware/UpgradeData.h"

#include <QBuffer>
#include <QStringList>

#include <algorithm>

namespace qz::fuzz {

namespace {

class LineList : public UpgradeConsole {
public:
    void AddUpgradeLine(const QString& text, UpgradeLineKind) override { lines << text; }
    QStringList lines;
};

QueryRegion Region(MemRangeType type, std::uint32_t start, std::uint32_t length)
{
    return {static_cast<std::uint8_t>(type), start, length};
}

// Small images keep the runs quick; the layouts still cover program memory
// with EEPROM and configuration placed behind it, two bytes per address, and
// a range from address 0 (which stores nothing).
void Layout(std::uint8_t choice, UpgradeData& data)
{
    data.PrepareForShow();
    QueryReply reply;
    reply.packetDataFieldSize = 56;
    reply.bytesPerAddress = 1;
    switch (choice % 3) {
    case 0:
        reply.regions[0] = Region(MemRangeType::MemProgram, 0x800, 0x7800);
        reply.regions[1] = Region(MemRangeType::MemEEPROM, 0xF00000, 0x100);
        reply.regions[2] = Region(MemRangeType::MemConfig, 0x300000, 0x0E);
        break;
    case 1:
        reply.bytesPerAddress = 2;
        data.BytesPerAddressProgram = 2;
        data.BytesPerAddressConfig = 2;
        reply.regions[0] = Region(MemRangeType::MemProgram, 0x400, 0x1C00);
        reply.regions[1] = Region(MemRangeType::MemConfig, 0xF80000, 0x10);
        break;
    default:
        reply.regions[0] = Region(MemRangeType::MemProgram, 0, 0x1000);
        reply.regions[1] = Region(MemRangeType::MemProgram, 0x1000, 0x1000);
        break;
    }
    data.RAMBufferSize = FillDeviceData(data, reply);
    data.UpgradeTraceLevel = (choice >> 2) & 3;
    QZ_FUZZ_CHECK(data.SizeImages(), QStringLiteral("layout %1 does not fit").arg(choice));
}

struct Import {
    bool ok = false;
    HexImporter::Summary summary;
    QStringList lines;
    ProgramDataType image;
};

Import Run(std::uint8_t layout, const QByteArray& text, std::size_t block)
{
    UpgradeData data;
    Layout(layout, data);
    LineList console;
    HexImporter importer(data, console);
    importer.SetReadBlock(block);
    QBuffer file;
    file.setData(text);
    file.open(QIODevice::ReadOnly);
    Import result;
    result.ok = importer.ImportHexFile(file);
    QZ_FUZZ_CHECK(!file.isOpen(), "the import leaves the file open");
    QZ_FUZZ_CHECK(data.WriteImage.size() == static_cast<std::size_t>(data.RAMBufferSize), "the image changed size");
    result.summary = importer.LastImport();
    result.lines = console.lines;
    result.image = std::move(data.WriteImage);
    return result;
}

}  // namespace

void HexImport(Input input)
{
    if (input.size() < 2)
        return;
    const std::uint8_t layout = input[0];
    const std::size_t smallBlock = 1 + input[1] % 31;
    const QByteArray text(reinterpret_cast<const char*>(input.data() + 2), static_cast<qsizetype>(input.size() - 2));

    const Import whole = Run(layout, text, std::size_t{1} << 16);
    const Import pieces = Run(layout, text, smallBlock);
    const QString both = QStringLiteral("\n  64 KiB blocks: %1\n  %2-byte blocks: %3")
                             .arg(whole.lines.join(QStringLiteral(" | ")))
                             .arg(smallBlock)
                             .arg(pieces.lines.join(QStringLiteral(" | ")));
    QZ_FUZZ_CHECK(whole.ok == pieces.ok, QStringLiteral("the result depends on the block size") + both);
    QZ_FUZZ_CHECK(whole.lines == pieces.lines, QStringLiteral("the lines depend on the block size") + both);
    QZ_FUZZ_CHECK(whole.summary.lines == pieces.summary.lines &&
                      whole.summary.bytesStored == pieces.summary.bytesStored &&
                      whole.summary.bytesOutside == pieces.summary.bytesOutside &&
                      whole.summary.firstOutside == pieces.summary.firstOutside,
                  QStringLiteral("the counts depend on the block size") + both);
    QZ_FUZZ_CHECK(whole.image == pieces.image, QStringLiteral("the image depends on the block size") + both);
    // Success is promised exactly when bytes were stored and no line was refused.
    const bool refused = std::any_of(whole.lines.cbegin(), whole.lines.cend(),
                                     [](const QString& l) { return l.startsWith(QStringLiteral("Error: ")); });
    QZ_FUZZ_CHECK(whole.ok == (whole.summary.bytesStored > 0 && !refused),
                  QStringLiteral("success does not match what was stored") + both);
}

}  // namespace qz::fuzz
