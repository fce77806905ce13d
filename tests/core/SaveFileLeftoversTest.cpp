// Copies left behind by saves that were killed before their rename are
// removed at the next save of the file, and at start for the settings file;
// files of the user's beside it stay.
#include "core/common/SaveFileLeftovers.h"

#include "core/common/Settings.h"
#include "core/diagnostics/SerialNumberList.h"
#include "core/diagnostics/SerialNumberText.h"
#include "core/common/KnownDevices.h"
#include "core/scripts/ScriptFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <gmock/gmock.h>

using namespace qz;
using ::testing::UnorderedElementsAre;

namespace {

class SaveFileLeftoversTest : public ::testing::Test {
protected:
    // Beside `name`: two leftovers of its saves, and files that are not.
    void Plant(const QString& name)
    {
        for (const QString& other :
             {name + QStringLiteral(".qWeRtY"), name + QStringLiteral(".AbCdEf"), name + QStringLiteral(".backup"),
              name + QStringLiteral(".BACKUP"), name + QStringLiteral(".AbCdE1"), name + QStringLiteral(".AbCdEfG"),
              QStringLiteral("other.spt.AbCdEf")})
            Touch(other);
    }
    void Touch(const QString& name)
    {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
};

}  // namespace

TEST(SaveFileLeftover, NamesOfQSaveFileCopiesOnly)
{
    const QString name = QStringLiteral("Script 1.spt");
    EXPECT_TRUE(IsSaveFileLeftover(QStringLiteral("Script 1.spt.hGtRwQ"), name));
    EXPECT_TRUE(IsSaveFileLeftover(QStringLiteral("Script 1.spt.Aaaaaa"), name));
    for (const char* other :
         {"Script 1.spt", "Script 1.spt.backup", "Script 1.spt.BACKUP", "Script 1.spt.hGtRw1", "Script 1.spt.hGtRwQx",
          "Script 1.spt.hGtRw", "Script 1.spt-hGtRwQ", "Script 2.spt.hGtRwQ", "Script 1.sptXhGtRwQ"})
        EXPECT_FALSE(IsSaveFileLeftover(QString::fromLatin1(other), name)) << other;
}

// The names are told apart by the shape Qt gives its temporary names (the
// file's name, a dot, six letters); if Qt changes it, this says so.
TEST(SaveFileLeftover, QtNamesItsCopiesThatWay)
{
    QTemporaryDir dir;
    QTemporaryFile copy(dir.filePath(QStringLiteral("list.INI")));
    ASSERT_TRUE(copy.open());
    const QString made = QFileInfo(copy.fileName()).fileName();
    ASSERT_EQ(made.size(), QStringLiteral("list.INI.").size() + 6) << made.toStdString();
    EXPECT_TRUE(made.startsWith(QLatin1String("list.INI.")));
    for (int i = 9; i < made.size(); ++i)
        EXPECT_TRUE(made[i].isLetter() && made[i].unicode() < 128) << made.toStdString();
}

TEST_F(SaveFileLeftoversTest, ASaveRemovesTheLeftoversOfItsFile)
{
    Plant(QStringLiteral("a.spt"));
    ASSERT_TRUE(WriteScriptFile(dir.filePath(QStringLiteral("a.spt")), QByteArray("\x70\0\0\0\0", 5)).ok);
    EXPECT_THAT(Files(), UnorderedElementsAre("a.spt", "a.spt.backup", "a.spt.BACKUP", "a.spt.AbCdE1", "a.spt.AbCdEfG",
                                              "other.spt.AbCdEf"));
}

TEST_F(SaveFileLeftoversTest, TheSettingsFileIsCleanedAtStartAndTheListAtADraw)
{
    Touch(SETTINGS_FILE_NAME);
    Touch(SETTINGS_FILE_NAME + QStringLiteral(".xYzWvU"));
    Settings settings(dir.path(), QString());
    KnownDevices devices;
    settings.LoadSettings(devices);
    EXPECT_FALSE(Files().contains(SETTINGS_FILE_NAME + QStringLiteral(".xYzWvU")));

    Plant(SERIAL_NUMBER_LIST_FILE);
    SerialNumberList list(dir.filePath(SERIAL_NUMBER_LIST_FILE));
    ASSERT_TRUE(list.Draw(QStringLiteral("QuarnController3"), QStringLiteral("R")).ok);
    EXPECT_FALSE(Files().contains(SERIAL_NUMBER_LIST_FILE + QStringLiteral(".AbCdEf")));
    EXPECT_TRUE(Files().contains(SERIAL_NUMBER_LIST_FILE + QStringLiteral(".backup")));
}
