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
    Tree()
    {
        for (const char* sub : {"prefix/bin", "prefix/share/quarnzorvel", "home/config", "home/data", "work"})
            QDir(dir.path()).mkpath(QLatin1String(sub));
    }
    QString Path(const char* sub) const { return dir.filePath(QLatin1String(sub)); }
    void PutHelp(const char* folder) const
    {
        QFile f(QDir(Path(folder)).filePath(HELP_FILE_NAME));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ProgramPlaces Places() const
    {
        return ProgramPlaces(Path("prefix/bin"), Path("home/config"), Path("home/data"),
                             QStringLiteral("../share/quarnzorvel"));
    }
    QTemporaryDir dir;
};

TEST(ProgramPlaces, PortableProgramKeepsEverythingBesideItAndLogsInTheWorkingFolder)
{
    Tree t;
    t.PutHelp("prefix/bin");
    t.PutHelp("prefix/share/quarnzorvel");  // an installed copy too: the one beside the program wins
    const ProgramPlaces places = t.Places();
    EXPECT_FALSE(places.Installed());
    EXPECT_EQ(places.HelpFile(), QDir(t.Path("prefix/bin")).filePath(HELP_FILE_NAME));
    EXPECT_TRUE(places.SharedSettingsDir().isEmpty());
    EXPECT_EQ(places.LogDir(t.Path("work")), t.Path("work"));
    // A working folder that cannot be written (here: below a plain file).
    QFile blocker(t.Path("work/blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    EXPECT_EQ(places.LogDir(t.Path("work/blocker/sub")), t.Path("home/data"));
}

TEST(ProgramPlaces, InstalledProgramReadsTheSharedFolderAndWritesPerUser)
{
    Tree t;
    t.PutHelp("prefix/share/quarnzorvel");
    const ProgramPlaces places = t.Places();
    EXPECT_TRUE(places.Installed());
    const QString share = QDir::cleanPath(t.Path("prefix/share/quarnzorvel"));
    EXPECT_EQ(places.DataDir(), share);
    EXPECT_EQ(places.HelpFile(), QDir(share).filePath(HELP_FILE_NAME));
    EXPECT_EQ(places.SharedSettingsDir(), share);
    EXPECT_EQ(places.LogDir(t.Path("work")), t.Path("home/data")) << "nothing is written where the user started it";

    const std::string text = places.Describe(t.Path("work")).toStdString();
    EXPECT_THAT(text, HasSubstr(QDir::toNativeSeparators(t.Path("home/config")).toStdString()));
    EXPECT_THAT(text, HasSubstr(QDir::toNativeSeparators(share).toStdString()));
    EXPECT_THAT(text, HasSubstr("LogFile-MAIN.TXT and DataFile-MAIN.csv in " +
                                QDir::toNativeSeparators(t.Path("home/data")).toStdString()));
}

TEST(ProgramPlaces, WithoutAHelpPageTheProgramsFolderIsNamed)
{
    Tree t;
    const ProgramPlaces places = t.Places();
    EXPECT_FALSE(places.Installed());
    EXPECT_EQ(places.HelpFile(), QDir(t.Path("prefix/bin")).filePath(HELP_FILE_NAME));
}

}  // namespace
