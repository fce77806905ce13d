/*
 * Runs a HEX import or check against the upgrade's write image. WithImport builds a new
 * HexImageImport on each call from the current UpgradeData fields and the read block, sends its
 * lines to the upgrade console through ConsoleLines, and returns whatever the callback returns.
 * Import and check also keep the import's summary for LastImport. The import is rebuilt per call,
 * so a change to UpgradeData or to the read block takes effect on the next call.
 */
#include "core/firmware/HexImport.h"

#include "core/firmware/HexDeviceSource.h"
#include "core/firmware/UpgradeConsole.h"
#include "core/firmware/UpgradeData.h"

#include <QIODevice>

namespace qz {

class HexImporter::ConsoleLines : public HexImportLines {
public:
    explicit ConsoleLines(UpgradeConsole& console) : console_(console) {}
    void AddImportLine(std::string_view text) override
    {
        // The view is converted from UTF-8 with its explicit length, so the text need not end with
        // a null byte.
        console_.AddUpgradeLine(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                                UpgradeLineKind::Normal);
    }

private:
    UpgradeConsole& console_;
};

template <typename Work>
auto HexImporter::WithImport(Work work)
{
    HexImportLayout layout;
    layout.device = &data_.DeviceData;
    layout.bytesPerAddressProgram = data_.BytesPerAddressProgram;
    layout.bytesPerAddressEEPROM = data_.BytesPerAddressEEPROM;
    layout.bytesPerAddressConfig = data_.BytesPerAddressConfig;
    layout.ramBufferSize = data_.RAMBufferSize;
    layout.traceLevel = data_.UpgradeTraceLevel;
    HexImageTarget target;
    target.bytes = data_.WriteImage.data();
    target.count = data_.WriteImage.size();
    target.length = data_.WriteImage.size();
    ConsoleLines lines(console_);
    HexImageImport import(layout, target, lines);
    import.SetReadBlock(readBlock_);
    return work(import);
}

bool HexImporter::ImportHexFile(QIODevice& file)
{
    return WithImport([&](HexImageImport& import) {
        HexDeviceSource source(file);
        const bool ok = import.Import(source);
        summary_ = import.LastImport();
        return ok;
    });
}

bool HexImporter::CheckHexFile(QIODevice& file)
{
    return WithImport([&](HexImageImport& import) {
        HexDeviceSource source(file);
        const bool ok = import.Check(source);
        summary_ = import.LastImport();
        return ok;
    });
}

HexImporter::MappedAddress HexImporter::MapHexAddress(std::uint32_t address)
{
    return WithImport([&](HexImageImport& import) { return import.MapHexAddress(address); });
}

}  // namespace qz
