/*
 * Builds a udev rules file as text: four comment lines naming the source and where to install it.
 * Then, for each distinct vendor and product pair of the known-devices table in table order, it
 * adds a comment naming the entry and its rule line.
 */
#include "core/link/UdevRules.h"

#include "core/common/HexText.h"
#include "core/common/KnownDevices.h"

#include <QSet>
#include <QStringList>

namespace qz {

QString UdevRuleLine(std::uint16_t vendorId, std::uint16_t productId)
{
    // udev compares the sysfs attributes as text: four lower-case digits.
    return QStringLiteral("SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"%1\", ATTRS{idProduct}==\"%2\", "
                          "TAG+=\"uaccess\"")
        .arg(HexText(vendorId, 4).toLower(), HexText(productId, 4).toLower());
}

QString UdevRulesText(const KnownDevices& devices, const QString& source)
{
    QStringList lines;
    lines << QStringLiteral("# QuarnZorvel: the user at the desktop may open the Zorvel boards and their")
          << QStringLiteral("# PIC USB HID bootloader (hidraw). Made from %1.").arg(source)
          << QStringLiteral("# Install as %1, then run:").arg(LOCAL_UDEV_RULES)
          << QStringLiteral("#   sudo udevadm control --reload-rules && sudo udevadm trigger --subsystem-match=hidraw");
    QSet<quint32> written;
    for (const HidSlotInfo& entry : devices.Entries()) {
        // The VID goes in the high half and the PID in the low, so 0x1234 and 0x0001 give
        // 0x12340001; a repeated pair keeps only its first entry's label.
        const quint32 key = (quint32{entry.VID} << 16) | entry.PID;
        if (written.contains(key))
            continue;
        written.insert(key);
        lines << QStringLiteral("# ") + (entry.BootLoader ? QStringLiteral("Bootloader") : entry.Info);
        lines << UdevRuleLine(entry.VID, entry.PID);
    }
    // The file ends with a line break.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

}  // namespace qz
