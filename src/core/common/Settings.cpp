#include "core/common/Settings.h"

#include "core/common/KnownDevices.h"
#include "core/common/ProfileFile.h"
#include "core/common/SaveFileLeftovers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace qz {

namespace {

constexpr QStringView kSetup = u"Setup";

// The file at `path` as read, or a reason it could not be read (which the
// caller reports; a missing file is no problem).
struct ReadSettings {
    ProfileFile profile;
    bool found = false;
};

ReadSettings ReadProfile(const QString& path, QStringList& problems)
{
    ReadSettings read;
    if (path.isEmpty())
        return read;
    ProfileRead file = ProfileFile::Read(path);
    if (!file.error.isEmpty()) {
        problems << QCoreApplication::translate("qz::Settings", "Settings file %1").arg(file.error);
        return read;
    }
    read.found = file.exists;
    read.profile = std::move(file.profile);
    return read;
}

bool IsDecimalIdentifier(const QString& text)
{
    bool ok = false;
    const uint value = text.trimmed().toUInt(&ok, 10);
    return ok && value <= 0xFFFF;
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

    ReadSettings read;
    for (const QString& path : {ProgramPath(), UserPath(), SharedPath()}) {
        if (path.isEmpty())
            continue;
        read = ReadProfile(path, problems);
        if (read.found) {
            loadedPath_ = path;
            break;
        }
    }
    const ProfileFile& ini = read.profile;
    if (!ini.IsWhole())
        problems << QCoreApplication::translate(
                        "qz::Settings", "Settings file %1 is damaged at %2: it is read up to what it holds there, and "
                                        "nothing will be stored in it until it is corrected")
                        .arg(QDir::toNativeSeparators(loadedPath_), ini.DamageText());
    const auto text = [&ini](QStringView key, const QString& fallback) { return ini.Value(kSetup, key, fallback); };

    const QString countText = text(u"HID Count", QStringLiteral("1"));
    bool countOk = false;
    int count = countText.trimmed().toInt(&countOk);
    if (!countOk) {
        problems << QCoreApplication::translate("qz::Settings",
                                                "Setting \"HID Count\" is not a number (\"%1\"); 1 is used")
                        .arg(countText);
        count = 1;
    } else if (count > MAX_HID_SLOTS) {
        problems << QCoreApplication::translate("qz::Settings",
                                                "Setting \"HID Count\" is %1; only %2 model slots exist, %2 is used")
                        .arg(count)
                        .arg(MAX_HID_SLOTS);
        count = MAX_HID_SLOTS;
    } else if (count < 0) {
        problems << QCoreApplication::translate("qz::Settings", "Setting \"HID Count\" is %1; 0 is used").arg(count);
        count = 0;
    }
    values_.HidSlotCount = count;
    devices.HidSlotCount = count;

    values_.DebugWindow = text(u"Debug Window", QStringLiteral("NO"));
    values_.DebugAccessCode = text(u"Debug Access Code", DEFAULT_DEBUG_ACCESS_CODE);
    values_.VendorID = text(u"Vendor ID", QStringLiteral("0000"));
    values_.AlternateVendorID = text(u"Alternate Vendor ID", QStringLiteral("0000"));
    values_.SerialNumberList = text(u"Serial Number List", QString());

    for (int slot = 1; slot <= count; ++slot) {
        const char* key = TPIDStrArray[static_cast<std::size_t>(slot)];
        devices.HidListIndex[static_cast<std::size_t>(slot)] = -1;
        const QString pid = text(QString::fromLatin1(key), QStringLiteral("0000"));
        if (pid == QLatin1String("0000"))
            continue;
        const bool alternate = (pid == ALTERNATE_VENDOR_PID);
        const QString vid = alternate ? values_.AlternateVendorID : values_.VendorID;
        const char* vidKey = alternate ? "Alternate Vendor ID" : "Vendor ID";
        if (!IsDecimalIdentifier(pid)) {
            problems << QCoreApplication::translate(
                            "qz::Settings",
                            "Setting \"%1\" is not a decimal product identifier (\"%2\"); slot %3 is not configured")
                            .arg(QLatin1String(key), pid)
                            .arg(slot);
            continue;
        }
        if (!IsDecimalIdentifier(vid)) {
            problems << QCoreApplication::translate(
                            "qz::Settings",
                            "Setting \"%1\" is not a decimal vendor identifier (\"%2\"); slot %3 is not configured")
                            .arg(QLatin1String(vidKey), vid)
                            .arg(slot);
            continue;
        }
        devices.HidListIndex[static_cast<std::size_t>(slot)] = devices.AddKnownDevice(
            vid.trimmed(), pid.trimmed(), QLatin1String(THIDStrArray[static_cast<std::size_t>(slot)]));
    }

    values_.HexFileDir = text(u"HEX File Dir", QString());
    // A settings file in a folder the user cannot write (an installed program)
    // keeps the last firmware folder in the per-user file instead.
    if (!loadedPath_.isEmpty() && loadedPath_ == ProgramPath() && !UserPath().isEmpty() &&
        !QFileInfo(ProgramPath()).isWritable()) {
        const ReadSettings user = ReadProfile(UserPath(), problems);
        if (const std::optional<QString> dir = user.profile.Value(kSetup, u"HEX File Dir"))
            values_.HexFileDir = *dir;
    }
    return problems;
}

bool Settings::WriteHEXFileDir(const QString& dir, QString* error)
{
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
    for (const QString& path : std::as_const(targets)) {
        QStringList problems;
        ReadSettings read = ReadProfile(path, problems);
        if (!problems.isEmpty()) {
            lastError = problems.join(QLatin1Char(' '));
            continue;
        }
        // A new file starts as a copy of the one that was read, so a copy in
        // the per-user folder keeps every other setting (and its comments).
        if (!read.found && !loadedPath_.isEmpty() && loadedPath_ != path)
            read = ReadProfile(loadedPath_, problems);
        if (!problems.isEmpty()) {
            lastError = problems.join(QLatin1Char(' '));
            continue;
        }
        if (!read.profile.IsWhole() && !read.found) {
            lastError = QCoreApplication::translate("qz::Settings", "%1 is damaged at %2; no copy of it was made")
                            .arg(QDir::toNativeSeparators(loadedPath_), read.profile.DamageText());
            continue;
        }
        QString why;
        if (!read.profile.SetValue(kSetup, u"HEX File Dir", dir, &why)) {
            lastError = QCoreApplication::translate("qz::Settings", "\"HEX File Dir\" was not stored in %1: %2")
                            .arg(QDir::toNativeSeparators(path), why);
            continue;
        }
        QDir().mkpath(QFileInfo(path).absolutePath());
        SaveStep failedAt = SaveStep::None;
        if (read.profile.Save(path, &lastError, &failedAt)) {
            values_.HexFileDir = dir;
            return true;
        }
        // Only a folder the user may not write sends the value elsewhere: a
        // full disk or a failed write is said, not hidden in a file the next
        // start does not read first.
        if (failedAt != SaveStep::Create)
            break;
    }
    if (error != nullptr)
        *error = lastError;
    return false;
}

}  // namespace qz
