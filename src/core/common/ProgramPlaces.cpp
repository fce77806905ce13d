#include "core/common/ProgramPlaces.h"

#include "core/common/Settings.h"

#include "generated/InstallDirs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace qz {

namespace {

bool HasHelpPage(const QString& dir)
{
    return QFileInfo::exists(QDir(dir).filePath(HELP_FILE_NAME));
}

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

}  // namespace

ProgramPlaces::ProgramPlaces(QString programDir, QString userConfigDir, QString userDataDir,
                             const QString& dataFromProgram)
    : programDir_(std::move(programDir))
    , userConfigDir_(std::move(userConfigDir))
    , userDataDir_(std::move(userDataDir))
    , dataDir_(programDir_)
{
    // The page beside the program wins: a build tree or a copied folder is
    // used as it stands even when an installed copy exists too.
    if (HasHelpPage(programDir_) || dataFromProgram.isEmpty())
        return;
    const QString shared = QDir::cleanPath(QDir(programDir_).filePath(dataFromProgram));
    if (HasHelpPage(shared)) {
        dataDir_ = shared;
        installed_ = true;
    }
}

ProgramPlaces ProgramPlaces::ForThisProgram()
{
    // Generic folders and our own name, so the desktop tool and `zorvel`
    // (different application names) share one settings file.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return ProgramPlaces(QCoreApplication::applicationDirPath(), QDir(config).filePath(USER_FOLDER_NAME),
                         QDir(data).filePath(USER_FOLDER_NAME));
}

QString ProgramPlaces::DefaultDataFromProgram()
{
    return QStringLiteral(QZ_DATA_FROM_PROGRAM);
}

QString ProgramPlaces::HelpFile() const
{
    return QDir(dataDir_).filePath(HELP_FILE_NAME);
}

QString ProgramPlaces::LogDir(const QString& workDir) const
{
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
        << QStringLiteral("  settings  %1, read from the first of these folders that has one:").arg(SETTINGS_FILE_NAME)
        << QStringLiteral("              %1").arg(Native(programDir_))
        << QStringLiteral("              %1").arg(Native(userConfigDir_));
    if (installed_) {
        lines << QStringLiteral("              %1 (the shipped settings)").arg(Native(dataDir_))
              << QStringLiteral("            changes are saved in %1").arg(Native(userConfigDir_));
    } else {
        lines << QStringLiteral("            changes are saved in the file read, else beside the program");
    }
    lines << QStringLiteral("  log       LogFile-MAIN.TXT and DataFile-MAIN.csv in %1").arg(Native(LogDir(workDir)))
          << QStringLiteral("  help      %1").arg(Native(HelpFile()));
    return lines.join(QLatin1Char('\n'));
}

}  // namespace qz
