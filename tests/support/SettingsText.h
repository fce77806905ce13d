#pragma once

#include "core/common/Settings.h"
#include "core/common/KnownDevices.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace qz::test {

// Writes `ini` as the settings file in `dir` and reads it into the
// known-device table; false when the file could not be written.
inline bool LoadSettingsText(const QString& dir, const QByteArray& ini, KnownDevices& known)
{
    QFile f(QDir(dir).filePath(SETTINGS_FILE_NAME));
    if (!f.open(QIODevice::WriteOnly) || f.write(ini) != ini.size())
        return false;
    f.close();
    Settings(dir, QString()).LoadSettings(known);
    return true;
}

}  // namespace qz::test
