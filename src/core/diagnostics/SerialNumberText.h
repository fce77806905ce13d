#pragma once

// Serial-number texts: the list's section per model, the format check of
// the "Set S/N" edit, the eight payload bytes, the assignment record kept in
// the list, and where the list lives.

#include "core/common/DeviceStatus.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace qz {

inline constexpr int SERIAL_NUMBER_LENGTH = 8;
inline const QString SERIAL_NUMBER_LIST_FILE = QStringLiteral("SerialNumberList.INI");
// Key in the settings file's "Setup" section naming the list (file or folder).
inline const QString SERIAL_NUMBER_LIST_SETTING = QStringLiteral("Serial Number List");
inline QString SerialNumberFormatError()
{
    return QCoreApplication::translate("qz::SerialNumberText", "Serial Number is not correct format");
}

// "QuarnController1" … "GlenkController2"; empty for any other type.
QString SerialNumberSection(FixtureType type);

// The edit's check when it is left: exactly eight characters.
bool SerialNumberFormatOk(const QString& text);

// The first eight characters, one byte each. Empty when the text is shorter
// or a character is not ASCII (it would not fit one byte).
std::optional<std::array<std::uint8_t, SERIAL_NUMBER_LENGTH>> SerialNumberPayload(const QString& text);

// Firmware version, API level, BTLE API level, build number and the date and
// time, joined by ", ", as the main window shows them.
QString AssignmentRecord(const DeviceStatus& status, const QDateTime& when, const QLocale& locale);

// "S/N:" + serial number + "->" + record.
QString AssignmentConsoleLine(const QString& serialNumber, const QString& record);

struct SerialNumberListLocation {
    QString path;
    // Only the per-user default folder is made when missing: a missing
    // shared or fixed folder is an error, not a new empty list.
    bool createFolder = false;
};

// The list file for a "Serial Number List" setting: empty gives the default
// (the fixed service folder on Windows, the per-user data folder elsewhere);
// a value ending in ".ini" names the file, anything else its folder; a
// relative value is taken from `programDir`.
SerialNumberListLocation ResolveSerialNumberList(const QString& setting, const QString& programDir);

}  // namespace qz
