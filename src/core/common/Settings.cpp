#include "core/common/Settings.h"

#include "core/common/IniReadBack.h"
#include "core/common/KnownDevices.h"
#include "core/common/SaveFile.h"
#include "core/common/SaveFileLeftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <SimpleIni.h>

#include <string>

namespace qz {

namespace {

// Reads a profile-format file into `ini`. False when the file is absent or
// unreadable; a malformed file still yields whatever lines it parses.
bool ReadIni(const QString& path, CSimpleIniA& ini)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    ini.LoadData(data.constData(), static_cast<size_t>(data.size()));
    return true;
}

QString Text(const CSimpleIniA& ini, const char* key, const char* fallback)
{
    return QString::fromUtf8(ini.GetValue("Setup", key, fallback));
}

bool IsDecimalIdentifier(const QString& text)
{
    bool ok = false;
    const uint value = text.trimmed().toUInt(&ok, 10);
    return ok && value <= 0xFFFF;
}

// False with `error` when the settings were not saved; `folderRefused`:
// the file could not even be made there (another place may do).
bool WriteIniAtomically(const QString& path, const CSimpleIniA& ini, QString* error, bool* folderRefused)
{
    *folderRefused = false;
    std::string data;
    if (ini.Save(data) < 0) {
        *error = QStringLiteral("Could not format the settings for %1").arg(path);
        return false;
    }
    // Written back, a damaged line would change settings nobody touched.
    if (!IniReadsBackTheSame(ini, data)) {
        *error = QStringLiteral("%1 has a damaged line (a section name without its closing bracket?) and would "
                                "not read back as it reads now; it was left as it is")
                     .arg(path);
        return false;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    const SaveResult saved = SaveFile(path, QByteArrayView(data.data(), static_cast<qsizetype>(data.size())));
    if (!saved.ok) {
        *error = QStringLiteral("Cannot write %1: %2").arg(path, saved.error);
        *folderRefused = saved.failedAt == SaveStep::Create;
        return false;
    }
    return true;
}

}  // namespace

Settings::Settings(QString programDir, QString userDir, QString sharedDir)
    : programDir_(std::move(programDir)), userDir_(std::move(userDir)), sharedDir_(std::move(sharedDir))
{
}

Settings Settings::FromFile(const QString& path)
{
    const QFileInfo file(path);
    Settings settings(file.absolutePath(), QString());
    settings.programFileName_ = file.fileName();
    return settings;
}

QString Settings::ProgramPath() const
{
    // An installed program (one with a system-wide folder) never reads or
    // writes settings in its own folder.
    if (programDir_.isEmpty() || !sharedDir_.isEmpty())
        return {};
    return QDir(programDir_).filePath(programFileName_);
}

QString Settings::UserPath() const
{
    return userDir_.isEmpty() ? QString() : QDir(userDir_).filePath(SETTINGS_FILE_NAME);
}

QString Settings::SharedPath() const
{
    return sharedDir_.isEmpty() ? QString() : QDir(sharedDir_).filePath(SETTINGS_FILE_NAME);
}

QStringList Settings::LoadSettings(KnownDevices& devices)
{
    QStringList problems;
    values_ = SettingsValues{};
    loadedPath_.clear();

    // A settings save the last run did not finish left its copy behind.
    if (!ProgramPath().isEmpty())
        RemoveSaveFileLeftovers(ProgramPath());
    if (!UserPath().isEmpty())
        RemoveSaveFileLeftovers(UserPath());

    CSimpleIniA ini;
    ini.SetUnicode(true);
    if (!ProgramPath().isEmpty() && ReadIni(ProgramPath(), ini))
        loadedPath_ = ProgramPath();
    else if (!UserPath().isEmpty() && ReadIni(UserPath(), ini))
        loadedPath_ = UserPath();
    else if (!SharedPath().isEmpty() && ReadIni(SharedPath(), ini))
        loadedPath_ = SharedPath();

    const QString countText = Text(ini, "HID Count", "1");
    bool countOk = false;
    int count = countText.trimmed().toInt(&countOk);
    if (!countOk) {
        problems << QStringLiteral("Setting \"HID Count\" is not a number (\"%1\"); 1 is used").arg(countText);
        count = 1;
    } else if (count > MAX_HID_SLOTS) {
        problems << QStringLiteral("Setting \"HID Count\" is %1; only %2 model slots exist, %2 is used")
                        .arg(count)
                        .arg(MAX_HID_SLOTS);
        count = MAX_HID_SLOTS;
    } else if (count < 0) {
        problems << QStringLiteral("Setting \"HID Count\" is %1; 0 is used").arg(count);
        count = 0;
    }
    values_.HidSlotCount = count;
    devices.HidSlotCount = count;

    values_.DebugWindow = Text(ini, "Debug Window", "NO");
    values_.DebugAccessCode = Text(ini, "Debug Access Code", DEFAULT_DEBUG_ACCESS_CODE.toUtf8().constData());
    values_.VendorID = Text(ini, "Vendor ID", "0000");
    values_.AlternateVendorID = Text(ini, "Alternate Vendor ID", "0000");
    values_.SerialNumberList = Text(ini, "Serial Number List", "");

    for (int slot = 1; slot <= count; ++slot) {
        const char* key = TPIDStrArray[static_cast<std::size_t>(slot)];
        devices.HidListIndex[static_cast<std::size_t>(slot)] = -1;
        const QString pid = Text(ini, key, "0000");
        if (pid == QLatin1String("0000"))
            continue;
        const bool alternate = (pid == ALTERNATE_VENDOR_PID);
        const QString vid = alternate ? values_.AlternateVendorID : values_.VendorID;
        const char* vidKey = alternate ? "Alternate Vendor ID" : "Vendor ID";
        if (!IsDecimalIdentifier(pid)) {
            problems << QStringLiteral(
                            "Setting \"%1\" is not a decimal product identifier (\"%2\"); slot %3 is not configured")
                            .arg(QLatin1String(key), pid)
                            .arg(slot);
            continue;
        }
        if (!IsDecimalIdentifier(vid)) {
            problems << QStringLiteral(
                            "Setting \"%1\" is not a decimal vendor identifier (\"%2\"); slot %3 is not configured")
                            .arg(QLatin1String(vidKey), vid)
                            .arg(slot);
            continue;
        }
        devices.HidListIndex[static_cast<std::size_t>(slot)] = devices.AddKnownDevice(
            vid.trimmed(), pid.trimmed(), QLatin1String(THIDStrArray[static_cast<std::size_t>(slot)]));
    }

    values_.HexFileDir = Text(ini, "HEX File Dir", "");
    // A settings file in a folder the user cannot write (an installed program)
    // keeps the last firmware folder in the per-user file instead.
    if (!loadedPath_.isEmpty() && loadedPath_ == ProgramPath() && !UserPath().isEmpty() &&
        !QFileInfo(ProgramPath()).isWritable()) {
        CSimpleIniA user;
        user.SetUnicode(true);
        if (ReadIni(UserPath(), user)) {
            const char* dir = user.GetValue("Setup", "HEX File Dir", nullptr);
            if (dir != nullptr)
                values_.HexFileDir = QString::fromUtf8(dir);
        }
    }
    return problems;
}

bool Settings::WriteHEXFileDir(const QString& dir, QString* error)
{
    const QByteArray value = dir.toUtf8();
    QStringList targets;
    // The shipped file is never changed; an installed program keeps what
    // the user changes in the per-user folder rather than beside itself.
    if (!loadedPath_.isEmpty() && loadedPath_ != SharedPath())
        targets << loadedPath_;
    else if (!ProgramPath().isEmpty())
        targets << ProgramPath();
    if (!UserPath().isEmpty() && !targets.contains(UserPath()))
        targets << UserPath();

    QString lastError;
    for (const QString& path : targets) {
        CSimpleIniA ini;
        ini.SetUnicode(true);
        // Start from the file that was read so a copy in the per-user folder
        // keeps every other setting.
        if (!ReadIni(path, ini) && !loadedPath_.isEmpty())
            ReadIni(loadedPath_, ini);
        ini.SetValue("Setup", "HEX File Dir", value.constData());
        bool folderRefused = false;
        if (WriteIniAtomically(path, ini, &lastError, &folderRefused)) {
            values_.HexFileDir = dir;
            return true;
        }
        // Only a folder the user may not write sends the value elsewhere: a
        // full disk or a failed write is said, not hidden in a file the next
        // start does not read first.
        if (!folderRefused)
            break;
    }
    if (error != nullptr)
        *error = lastError;
    return false;
}

}  // namespace qz
