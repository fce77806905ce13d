#pragma once

// Where the program finds its data and writes its files. Two layouts:
//  - portable (the build tree, a copied folder): the help page lies beside
//    the program; the settings are read and written there, the log and
//    data files go to the working folder;
//  - installed (bin/ and share/quarnzorvel/ under one prefix): the help page
//    lies in share/quarnzorvel/; the settings are read from the per-user
//    configuration folder, else from the system-wide one (/etc/xdg/QuarnZorvel
//    for a package, which the administrator sets for every user), never from
//    the program's folder; changes are written to the per-user folder and the
//    log and data files to the per-user data folder, so nothing is written
//    under the prefix or in /etc.

#include <QString>
#include <QStringList>

namespace qz {

// Folder name under the per-user configuration and data folders, the same
// for every program of the project (the desktop tool and `zorvel`).
inline const QString USER_FOLDER_NAME = QStringLiteral("QuarnZorvel");
inline const QString HELP_FILE_NAME = QStringLiteral("Help.html");

// Where an installed tree keeps its parts, relative to the program's folder.
struct InstallTree {
    QString dataFromProgram;    // help page: "../share/quarnzorvel"
    QString configFromProgram;  // system-wide settings: "../../etc/xdg/QuarnZorvel" under /usr
};

class ProgramPlaces {
public:
    // Decides from what lies on disk. `systemConfigDirs` are the platform's
    // system-wide configuration folders (XDG_CONFIG_DIRS on Linux), each
    // with our folder name already appended; the tree's own configuration
    // folder is tried after them.
    ProgramPlaces(QString programDir, QString userConfigDir, QString userDataDir, const QStringList& systemConfigDirs,
                  const InstallTree& tree);

    // For the running program: its own folder and the per-user folders of
    // this user (XDG folders on Linux).
    static ProgramPlaces ForThisProgram();
    static InstallTree DefaultInstallTree();
    // The tree a program at `programDir` belongs to: a macOS application
    // bundle (…/X.app/Contents/MacOS) keeps its help page and default
    // settings in Contents/Resources; anything else is a prefix tree.
    static InstallTree InstallTreeFor(const QString& programDir);

    bool Installed() const { return installed_; }
    QString ProgramDir() const { return programDir_; }
    // Help page and shipped settings file.
    QString DataDir() const { return dataDir_; }
    QString HelpFile() const;
    QString UserConfigDir() const { return userConfigDir_; }
    QString UserDataDir() const { return userDataDir_; }
    // The system-wide settings of an installed program, read when the user
    // has none and never written: the first system folder that holds a
    // settings file, else the tree's own (where the package puts it). Empty
    // for a portable program; when it is set, the program's folder is not
    // a settings folder (see Settings).
    QString SharedSettingsDir() const { return systemConfigDir_; }
    // Folder of the log and data files: `workDir` for a portable program
    // when it can be written there, else the per-user data folder.
    QString LogDir(const QString& workDir) const;

    // Lines for --help and the like: which file is read and written where.
    QString Describe(const QString& workDir) const;

private:
    QString programDir_;
    QString userConfigDir_;
    QString userDataDir_;
    QString dataDir_;
    QString systemConfigDir_;
    bool installed_ = false;
};

}  // namespace qz
