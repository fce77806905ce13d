/*
 * Decides once, from what lies on disk, whether the program runs portable or installed, and from
 * that where the help page, settings and log files are. The constructor makes the decision and
 * stores it in the fields. The accessors, LogDir and Describe only read those fields.
 * ForThisProgram gathers the platform folders and the install tree and passes them to the
 * constructor, so a caller can also build one from folders of its own.
 */
#include "core/common/ProgramPlaces.h"

#include "core/common/Settings.h"

#include "generated/InstallDirs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <utility>

namespace qz {

namespace {

bool HasHelpPage(const QString& dir)
{
    // The help page alone marks a data folder; no other file is checked.
    return QFileInfo::exists(QDir(dir).filePath(HELP_FILE_NAME));
}

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

}  // namespace

// dataDir_ starts as the program folder and installed_ as false, so every early return leaves the
// portable layout with no system settings folder.
ProgramPlaces::ProgramPlaces(QString programDir, QString userConfigDir, QString userDataDir,
                             const QStringList& systemConfigDirs, const InstallTree& tree)
    : programDir_(std::move(programDir))
    , userConfigDir_(std::move(userConfigDir))
    , userDataDir_(std::move(userDataDir))
    , dataDir_(programDir_)
{
    // The page beside the program wins: a build tree or a copied folder is
    // used as it stands even when an installed copy exists too.
    if (HasHelpPage(programDir_) || tree.dataFromProgram.isEmpty())
        return;
    // dataFromProgram is relative, e.g. program "/usr/bin" with "../share/quarnzorvel" gives
    // "/usr/share/quarnzorvel" after cleanPath.
    const QString shared = QDir::cleanPath(QDir(programDir_).filePath(tree.dataFromProgram));
    if (!HasHelpPage(shared))
        return;
    dataDir_ = shared;
    installed_ = true;

    // The system folders are tried first, in the platform's order, and the tree's own
    // configuration folder last.
    QStringList candidates = systemConfigDirs;
    if (!tree.configFromProgram.isEmpty())
        candidates << QDir::cleanPath(QDir(programDir_).filePath(tree.configFromProgram));
    for (const QString& dir : std::as_const(candidates)) {
        if (QFileInfo::exists(QDir(dir).filePath(SETTINGS_FILE_NAME))) {
            systemConfigDir_ = QDir::cleanPath(dir);
            return;
        }
    }
    // None has one (the administrator removed it): the defaults apply, and
    // the tree's own folder is where one would be read from.
    if (!candidates.isEmpty())
        systemConfigDir_ = QDir::cleanPath(candidates.last());
}

ProgramPlaces ProgramPlaces::ForThisProgram()
{
    // Generic folders and our own name, so the desktop tool and `zorvel`
    // (different application names) share one settings file.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // The system-wide folders (XDG_CONFIG_DIRS, /etc/xdg by default): the
    // platform's list without the user's own folder.
    QStringList system;
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
        // Both paths are cleaned before comparing, so a trailing slash or ".." does not keep the
        // user's own folder in the system list.
        if (QDir::cleanPath(dir) != QDir::cleanPath(config))
            system << QDir(dir).filePath(USER_FOLDER_NAME);
    }
    const QString programDir = QCoreApplication::applicationDirPath();
    return ProgramPlaces(programDir, QDir(config).filePath(USER_FOLDER_NAME), QDir(data).filePath(USER_FOLDER_NAME),
                         system, InstallTreeFor(programDir));
}

InstallTree ProgramPlaces::InstallTreeFor(const QString& programDir)
{
    // Native separators are converted and the path is cleaned first, so a backslash path or one
    // with a trailing slash still matches. E.g. ".../Zorvel.app/Contents/MacOS" gives
    // "../Resources" for both data and configuration.
    if (QDir::cleanPath(QDir::fromNativeSeparators(programDir)).endsWith(QLatin1String(".app/Contents/MacOS")))
        return {QStringLiteral("../Resources"), QStringLiteral("../Resources")};
    return DefaultInstallTree();
}

InstallTree ProgramPlaces::DefaultInstallTree()
{
    // Both relative paths come as macros from the generated InstallDirs header.
    return {QStringLiteral(QZ_DATA_FROM_PROGRAM), QStringLiteral(QZ_CONFIG_FROM_PROGRAM)};
}

QString ProgramPlaces::HelpFile() const
{
    return QDir(dataDir_).filePath(HELP_FILE_NAME);
}

QString ProgramPlaces::LogDir(const QString& workDir) const
{
    // A portable program writes to the work folder only if it is an existing, writable folder.
    // Otherwise, and always when installed, the per-user data folder is used.
    if (!installed_) {
        const QFileInfo work(workDir);
        if (work.isDir() && work.isWritable())
            return workDir;
    }
    return userDataDir_;
}

QString ProgramPlaces::Describe(const QString& workDir) const
{
    QStringList lines;
    lines
        << QStringLiteral("Files:")
        << QStringLiteral("  settings  %1, read from the first of these folders that has one:").arg(SETTINGS_FILE_NAME);
    // The listed folders follow the two layouts: installed reads the user folder and then the
    // system one, portable reads the program folder and then the user folder.
    if (installed_) {
        lines << QStringLiteral("              %1").arg(Native(userConfigDir_));
        if (!systemConfigDir_.isEmpty())
            lines << QStringLiteral("              %1 (system-wide, for every user)").arg(Native(systemConfigDir_));
        lines << QStringLiteral("            changes are saved in %1").arg(Native(userConfigDir_));
    } else {
        lines << QStringLiteral("              %1").arg(Native(programDir_))
              << QStringLiteral("              %1").arg(Native(userConfigDir_))
              << QStringLiteral("            changes are saved in the file read, else beside the program");
    }
    // LogDir runs here with the same workDir, so the printed folder is the one the log would be
    // written to now.
    lines << QStringLiteral("  log       LogFile-MAIN.TXT and DataFile-MAIN.csv in %1").arg(Native(LogDir(workDir)))
          << QStringLiteral("  help      %1").arg(Native(HelpFile()));
    return lines.join(QLatin1Char('\n'));
}

}  // namespace qz
