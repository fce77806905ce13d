/*
 * Adapts a QIODevice to HexByteSource: each read, error text and close goes straight to the
 * wrapped device.
 */
#include "core/firmware/HexDeviceSource.h"

#include <QIODevice>

namespace qz {

std::int64_t HexDeviceSource::Read(char* into, std::size_t max)
{
    return device_.read(into, static_cast<qint64>(max));
}

std::string HexDeviceSource::ErrorText() const
{
    return device_.errorString().toStdString();
}

void HexDeviceSource::Close()
{
    device_.close();
}

}  // namespace qz
