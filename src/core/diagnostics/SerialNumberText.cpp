/*
 * Turns serial-number text into what the rest of the program needs: the list section for a model,
 * the eight-character check, the eight payload bytes, the assignment record with its console line,
 * and the path of the list file. Each function stands alone and keeps no state.
 */
#include "core/diagnostics/SerialNumberText.h"

#include "core/common/ProgramPlaces.h"
#include "core/models/ModelTraits.h"

#include <QDir>
#include <QStandardPaths>

namespace qz {

QString SerialNumberSection(FixtureType type)
{
    return ModelTraits::Of(type).serialNumberSection;
}

bool SerialNumberFormatOk(const QString& text)
{
    return text.size() == SERIAL_NUMBER_LENGTH;
}

// Longer text is accepted and only its first eight characters are sent, so this is not the format
// check. Shorter text, or any character above 0x7F among the first eight, gives no payload.
std::optional<std::array<std::uint8_t, SERIAL_NUMBER_LENGTH>> SerialNumberPayload(const QString& text)
{
    if (text.size() < SERIAL_NUMBER_LENGTH)
        return std::nullopt;
    std::array<std::uint8_t, SERIAL_NUMBER_LENGTH> bytes{};
    for (int i = 0; i < SERIAL_NUMBER_LENGTH; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c > 0x7F)
            return std::nullopt;
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(c);
    }
    return bytes;
}

QString AssignmentRecord(const DeviceStatus& status, const QDateTime& when, const QLocale& locale)
{
    // Each part is taken from the status as its own text, and the date uses the locale's short
    // format, so the record reads as the given locale writes dates.
    return QStringList{status.FirmwareVerStr(), status.FirmwareApiText(), status.BtleApiText(), status.BN_Str(),
                       locale.toString(when, QLocale::ShortFormat)}
        .join(QStringLiteral(", "));
}

QString AssignmentConsoleLine(const QString& serialNumber, const QString& record)
{
    return QStringLiteral("S/N:") + serialNumber + QStringLiteral("->") + record;
}

SerialNumberListLocation ResolveSerialNumberList(const QString& setting, const QString& programDir)
{
    // Surrounding spaces are trimmed first, so a setting of only spaces picks the default
    // location.
    const QString value = setting.trimmed();
    if (value.isEmpty()) {
#ifdef Q_OS_WIN
        // The service stations' long-standing shared folder.
        return {QStringLiteral("C:/MicrochipDev/CommonModule/") + SERIAL_NUMBER_LIST_FILE, false};
#else
        // The generic folder and our own name: `zorvel` (another application
        // name) must draw from the same list as the desktop tool.
        const QString folder =
            QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(USER_FOLDER_NAME);
        return {QDir(folder).filePath(SERIAL_NUMBER_LIST_FILE), true};
#endif
    }
    // A relative value is resolved against programDir, and an absolute one is kept as it is. With
    // programDir "/opt/qz" and the setting "shared", the result is
    // "/opt/qz/shared/SerialNumberList.INI".
    const QString absolute = QDir(programDir).absoluteFilePath(QDir::fromNativeSeparators(value));
    // The ".ini" test ignores case, so "Lists.INI" also names the file itself. Only this branch
    // passes through cleanPath.
    if (value.endsWith(QStringLiteral(".ini"), Qt::CaseInsensitive))
        return {QDir::cleanPath(absolute), false};
    return {QDir(absolute).filePath(SERIAL_NUMBER_LIST_FILE), false};
}

}  // namespace qz
