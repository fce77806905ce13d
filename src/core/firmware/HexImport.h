#pragma once

// Intel HEX import into the upgrade's write image: the import of
// hex/HexImageImport.h over a QIODevice, with its lines on the upgrade
// console. Each line is checked and every data byte is placed at the image
// index its address maps to through the memory ranges of DeviceData.

#include "core/firmware/FirmwareTypes.h"
#include "hex/HexImageImport.h"

#include <QString>

#include <cstdint>

class QIODevice;

namespace qz {

class UpgradeConsole;
class UpgradeData;

class HexImporter {
public:
    HexImporter(UpgradeData& data, UpgradeConsole& console) : data_(data), console_(console) {}

    // Reads the opened file (or buffer) to its end, fills WriteImage and
    // closes it. A read that returns nothing is taken as the end.
    // True when at least one byte was stored and no line was rejected. Bytes
    // stored before an error stay in WriteImage.
    bool ImportHexFile(QIODevice& file);
    // Reads the whole file and checks every line as the import does (format,
    // checksums, record lengths) without placing a byte: true when no line
    // is rejected and the file holds data. Errors go to the console as the
    // import writes them; nothing else does.
    bool CheckHexFile(QIODevice& file);

    using MappedAddress = HexImageImport::MappedAddress;
    // Maps one byte address of the HEX file to its WriteImage index.
    MappedAddress MapHexAddress(std::uint32_t address);

    // Bytes read from the file at a time (64 KiB, so a block is parsed while
    // it is still in cache); tests use tiny blocks to put line ends on every
    // block boundary.
    void SetReadBlock(std::size_t bytes) { readBlock_ = bytes; }

    // What the last import did, for callers that show more than the result.
    using Summary = HexImageImport::Summary;
    const Summary& LastImport() const { return summary_; }

private:
    class ConsoleLines;
    // The import as UpgradeData describes it now.
    template <typename Work>
    auto WithImport(Work work);

    UpgradeData& data_;
    UpgradeConsole& console_;
    std::size_t readBlock_ = HexLineReader::kDefaultBlock;
    Summary summary_;
};

}  // namespace qz
