#pragma once

// The settings file "QuarnController.INI", section "Setup" (profile format,
// case-insensitive names, blanks inside keys kept).

#include <QString>
#include <QStringList>

namespace qz {

class KnownDevices;

inline const QString SETTINGS_FILE_NAME = QStringLiteral("QuarnController.INI");
inline const QString SETTINGS_SECTION = QStringLiteral("Setup");

// The product identifier whose model uses the "Alternate Vendor ID".
inline const QString ALTERNATE_VENDOR_PID = QStringLiteral("4660");
// The command window is available when "Debug Window" equals the debug access
// code. The code is a deployment setting ("Debug Access Code" in "Setup");
// this is its shipped value.
inline const QString DEFAULT_DEBUG_ACCESS_CODE = QStringLiteral("QZDEBUG");

struct SettingsValues {
    int HidSlotCount = 1;
    QString DebugWindow = QStringLiteral("NO");
    QString DebugAccessCode = DEFAULT_DEBUG_ACCESS_CODE;
    QString VendorID = QStringLiteral("0000");
    QString AlternateVendorID = QStringLiteral("0000");
    QString HexFileDir;
    // "Serial Number List": the shared serial-number list (file or folder);
    // empty for the default place.
    QString SerialNumberList;

    // Exact, case-sensitive comparison.
    bool DebugWindowAvailable() const { return DebugWindow == DebugAccessCode; }
};

class Settings {
public:
    // `programDir`: the folder of the program file; `userDir`: the per-user
    // configuration folder, used when the program's folder has no settings
    // file or cannot be written; `sharedDir`: the system-wide settings of an
    // installed program, read when the user has no file and never written.
    // With `sharedDir` the program's folder is not read at all (an
    // installed program's folder holds no settings) and changes are saved
    // in `userDir`.
    Settings(QString programDir, QString userDir, QString sharedDir = {});
    // Only the given file, whatever its name (tools that are pointed at one).
    static Settings FromFile(const QString& path);

    // Reads the settings and fills the known-device table. A missing file or
    // key gives the defaults. Problems (a bad identifier, a clamped slot
    // count) are returned as readable lines for the log and the status bar.
    QStringList LoadSettings(KnownDevices& devices);

    const SettingsValues& Values() const { return values_; }
    // The file the settings were read from; empty when there was none.
    QString LoadedPath() const { return loadedPath_; }

    // Stores "HEX File Dir" atomically. Returns false with a message when no
    // settings file could be written.
    bool WriteHEXFileDir(const QString& dir, QString* error = nullptr);

private:
    QString ProgramPath() const;
    QString UserPath() const;
    QString SharedPath() const;

    QString programDir_;
    QString userDir_;
    QString sharedDir_;
    QString programFileName_ = SETTINGS_FILE_NAME;
    QString loadedPath_;
    SettingsValues values_;
};

}  // namespace qz
