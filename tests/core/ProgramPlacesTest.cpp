/*
 * Checks how ProgramPlaces picks its folders from four inputs: the program's folder, the per-user
 * config and data folders, a list of system-wide folders, and an InstallTree of paths relative to
 * the program. Tree builds all of these in one scratch folder, Put drops empty marker files into
 * them, and Places builds the object from that layout. In these cases the program counts as
 * installed when the help page lies in the data folder and not beside the program. That choice
 * decides where help, system-wide settings and logs come from, and which folders Describe lists.
 */
#include "core/common/ProgramPlaces.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace qz;
using ::testing::HasSubstr;

namespace {

// A prefix with bin/ and share/quarnzorvel/, the per-user folders and a
// working folder, all in one scratch folder.
struct Tree {
    // Every folder the cases may need is made up front, so Put never has to create one.
    Tree()
    {
        for (const char* sub : {"prefix/bin", "prefix/share/quarnzorvel", "prefix/etc/xdg/QuarnZorvel", "home/config",
                                "home/data", "work", "xdg1/QuarnZorvel", "xdg2/QuarnZorvel"})
            QDir(dir.path()).mkpath(QLatin1String(sub));
    }
    // Paths are relative to the scratch folder.
    QString Path(const char* sub) const { return dir.filePath(QLatin1String(sub)); }
    void Put(const char* folder, const QString& name) const
    {
        // Opening for writing creates an empty file, which is all these cases need.
        QFile f(QDir(Path(folder)).filePath(name));
        // A failed ASSERT in this void helper returns from Put only, not from the calling test.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    void PutHelp(const char* folder) const { Put(folder, HELP_FILE_NAME); }
    void PutSettings(const char* folder) const { Put(folder, QStringLiteral("QuarnController.INI")); }
    // The system-wide folders as the platform lists them (XDG_CONFIG_DIRS).
    ProgramPlaces Places() const
    {
        // From prefix/bin the relative paths lead to prefix/share/quarnzorvel and
        // prefix/etc/xdg/QuarnZorvel, both made by the constructor.
        return ProgramPlaces(
            Path("prefix/bin"), Path("home/config"), Path("home/data"),
            {Path("xdg1/QuarnZorvel"), Path("xdg2/QuarnZorvel")},
            InstallTree{QStringLiteral("../share/quarnzorvel"), QStringLiteral("../etc/xdg/QuarnZorvel")});
    }
    QTemporaryDir dir;
};

TEST(ProgramPlaces, PortableProgramKeepsEverythingBesideItAndLogsInTheWorkingFolder)
{
    Tree t;
    t.PutHelp("prefix/bin");
    t.PutHelp("prefix/share/quarnzorvel");  // an installed copy too: the one beside the program wins
    const ProgramPlaces places = t.Places();
    t.PutSettings("prefix/etc/xdg/QuarnZorvel");
    t.PutSettings("xdg1/QuarnZorvel");
    EXPECT_FALSE(places.Installed());
    EXPECT_EQ(places.HelpFile(), QDir(t.Path("prefix/bin")).filePath(HELP_FILE_NAME));
    EXPECT_TRUE(places.SharedSettingsDir().isEmpty()) << "a portable program reads no system-wide settings";
    // A writable working folder takes the log.
    EXPECT_EQ(places.LogDir(t.Path("work")), t.Path("work"));
    // A working folder that cannot be written (here: below a plain file).
    QFile blocker(t.Path("work/blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    // The path lies under a plain file and cannot be created, so the log falls back to the
    // per-user data folder.
    EXPECT_EQ(places.LogDir(t.Path("work/blocker/sub")), t.Path("home/data"));
}

TEST(ProgramPlaces, InstalledProgramReadsTheUserThenTheSystemWideFolderAndWritesPerUser)
{
    Tree t;
    t.PutHelp("prefix/share/quarnzorvel");
    t.PutSettings("prefix/etc/xdg/QuarnZorvel");
    const ProgramPlaces places = t.Places();
    EXPECT_TRUE(places.Installed());
    // cleanPath removes the ../ steps, and ProgramPlaces returns the folders in that resolved
    // form.
    const QString share = QDir::cleanPath(t.Path("prefix/share/quarnzorvel"));
    const QString etc = QDir::cleanPath(t.Path("prefix/etc/xdg/QuarnZorvel"));
    EXPECT_EQ(places.DataDir(), share);
    EXPECT_EQ(places.HelpFile(), QDir(share).filePath(HELP_FILE_NAME));
    EXPECT_EQ(places.SharedSettingsDir(), etc);
    EXPECT_EQ(places.LogDir(t.Path("work")), t.Path("home/data")) << "nothing is written where the user started it";

    // --help lists the folders in the order they are read, and only those.
    const QString text = places.Describe(t.Path("work"));
    const QString user = QDir::toNativeSeparators(t.Path("home/config"));
    const QString system = QDir::toNativeSeparators(etc);
    ASSERT_THAT(text.toStdString(), HasSubstr(user.toStdString()));
    ASSERT_THAT(text.toStdString(), HasSubstr(system.toStdString() + " (system-wide, for every user)"));
    // The user folder must come before the system-wide one, since --help lists folders in the
    // order they are read.
    EXPECT_LT(text.indexOf(user), text.indexOf(system));
    EXPECT_THAT(text.toStdString(), HasSubstr("changes are saved in " + user.toStdString()));
    // The program folder followed by a line break would mean it had been listed as a settings
    // folder.
    EXPECT_FALSE(text.contains(QDir::toNativeSeparators(t.Path("prefix/bin")) + QLatin1Char('\n')))
        << "the program's folder is no settings folder: " << text.toStdString();
    EXPECT_THAT(text.toStdString(), HasSubstr("LogFile-MAIN.TXT and DataFile-MAIN.csv in " +
                                              QDir::toNativeSeparators(t.Path("home/data")).toStdString()));
}

// XDG_CONFIG_DIRS come first, in their order; the tree's own folder is the
// last resort and names where a file would be read when none exists.
TEST(ProgramPlaces, SystemWideSettingsAreTheFirstSystemFolderWithAFile)
{
    // In the first row xdg1 has no file, so xdg2 beats the tree's own folder; in the second, xdg1
    // wins although all three have a file.
    const struct {
        std::vector<const char*> withFile;
        const char* expected;
    } cases[] = {
        {{"prefix/etc/xdg/QuarnZorvel", "xdg2/QuarnZorvel"}, "xdg2/QuarnZorvel"},
        {{"xdg1/QuarnZorvel", "xdg2/QuarnZorvel", "prefix/etc/xdg/QuarnZorvel"}, "xdg1/QuarnZorvel"},
        {{"prefix/etc/xdg/QuarnZorvel"}, "prefix/etc/xdg/QuarnZorvel"},
        {{}, "prefix/etc/xdg/QuarnZorvel"},
    };
    for (const auto& c : cases) {
        Tree t;
        t.PutHelp("prefix/share/quarnzorvel");
        for (const char* folder : c.withFile)
            t.PutSettings(folder);
        EXPECT_EQ(t.Places().SharedSettingsDir(), QDir::cleanPath(t.Path(c.expected)))
            << c.withFile.size() << " folders with a file, expected " << c.expected;
    }
}

TEST(ProgramPlaces, WithoutAHelpPageTheProgramsFolderIsNamed)
{
    Tree t;
    const ProgramPlaces places = t.Places();
    // With no help page anywhere the program counts as portable, and the help path names where the
    // page would lie beside the program.
    EXPECT_FALSE(places.Installed());
    EXPECT_EQ(places.HelpFile(), QDir(t.Path("prefix/bin")).filePath(HELP_FILE_NAME));
}

}  // namespace

// A macOS application bundle keeps the help page and the default settings
// in Contents/Resources; the program lies in Contents/MacOS.
TEST(ProgramPlaces, AnApplicationBundleReadsItsResourcesFolder)
{
    QTemporaryDir dir;
    const QString macos = dir.filePath(QStringLiteral("QuarnZorvel.app/Contents/MacOS"));
    const QString resources = dir.filePath(QStringLiteral("QuarnZorvel.app/Contents/Resources"));
    ASSERT_TRUE(QDir().mkpath(macos) && QDir().mkpath(resources));
    for (const QString& name : {HELP_FILE_NAME, QStringLiteral("QuarnController.INI")}) {
        QFile f(QDir(resources).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // No system-wide folders are passed, so the Resources folder found through InstallTreeFor is
    // the only source of shared settings.
    const ProgramPlaces places(macos, dir.filePath(QStringLiteral("config")), dir.filePath(QStringLiteral("data")), {},
                               ProgramPlaces::InstallTreeFor(macos));
    EXPECT_TRUE(places.Installed());
    EXPECT_EQ(places.HelpFile(), QDir(resources).filePath(HELP_FILE_NAME));
    EXPECT_EQ(places.SharedSettingsDir(), QDir::cleanPath(resources));

    // For a program in /usr/bin, InstallTreeFor gives the default tree rather than a bundle's
    // Resources.
    const InstallTree prefix = ProgramPlaces::InstallTreeFor(QStringLiteral("/usr/bin"));
    EXPECT_EQ(prefix.dataFromProgram, ProgramPlaces::DefaultInstallTree().dataFromProgram);
    EXPECT_NE(prefix.dataFromProgram, QStringLiteral("../Resources"));
}
