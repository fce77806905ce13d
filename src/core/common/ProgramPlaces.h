#pragma once

// Where the program finds its data and writes its files. Two layouts:
//  - portable (the build tree, a copied folder): the help page lies beside
//    the program; the settings are read and written there, the log and
//    data files go to the working folder;
//  - installed (bin/ and share/quarnzorvel/ under one prefix): the help page
//    and the shipped settings lie in share/quarnzorvel/; the settings are
//    written to the per-user configuration folder and the log and data
//    files to the per-user data folder, so nothing is written under the
//    prefix.

#include <QString>

namespace qz {

// Folder name under the per-user configuration and data folders, the same
// for every program of the project (the desktop tool and `zorvel`).
inline const QString USER_FOLDER_NAME = QStringLiteral("QuarnZorvel");
inline const QString HELP_FILE_NAME = QStringLiteral("Help.html");

class ProgramPlaces {
public:
    // Decides from what lies on disk. `dataFromProgram` is the installed
    // data folder relative to the program's folder ("../share/quarnzorvel").
    ProgramPlaces(QString programDir, QString userConfigDir, QString userDataDir,
                  const QString& dataFromProgram = DefaultDataFromProgram());

    // For the running program: its own folder and the per-user folders of
    // this user (XDG folders on Linux).
    static ProgramPlaces ForThisProgram();
    static QString DefaultDataFromProgram();

    bool Installed() const { return installed_; }
    QString ProgramDir() const { return programDir_; }
    // Help page and shipped settings file.
    QString DataDir() const { return dataDir_; }
    QString HelpFile() const;
    QString UserConfigDir() const { return userConfigDir_; }
    QString UserDataDir() const { return userDataDir_; }
    // The shipped settings, read when neither the program's folder nor the
    // user has a settings file; empty for a portable program.
    QString SharedSettingsDir() const { return installed_ ? dataDir_ : QString(); }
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
    bool installed_ = false;
};

}  // namespace qz
