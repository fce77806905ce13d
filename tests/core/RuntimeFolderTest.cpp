#include "core/common/RuntimeFolder.h"

#include "core/link/DeviceHold.h"
#include "core/link/PublishedPorts.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace qz;

namespace {

// Qt's messages while it lives (QStandardPaths' "XDG_RUNTIME_DIR not set").
class QtMessages {
public:
    QtMessages() : previous_(qInstallMessageHandler(&QtMessages::Keep)) { kept().clear(); }
    ~QtMessages() { qInstallMessageHandler(previous_); }
    static QStringList& kept()
    {
        static QStringList messages;
        return messages;
    }

private:
    static void Keep(QtMsgType, const QMessageLogContext&, const QString& text) { kept() << text; }
    QtMessageHandler previous_;
};

}  // namespace

// The process's environment as it was, whatever a test changes.
class SavedRuntimeEnvironment {
public:
    ~SavedRuntimeEnvironment()
    {
        Put("XDG_RUNTIME_DIR", xdg_);
        Put("TMPDIR", tmp_);
    }
    static void Put(const char* name, const QByteArray& value)
    {
        value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }

private:
    const QByteArray xdg_ = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray tmp_ = qgetenv("TMPDIR");
};

// Under sudo or cron the runtime variable is unset, names a folder that is
// not there, or another user's: the programs then use a private folder of
// their own, all the same one, and say nothing on stderr.
TEST(RuntimeFolder, WithoutAUsableRuntimeFolderAPrivateOneServesSilently)
{
#if defined(Q_OS_UNIX)
    const SavedRuntimeEnvironment saved;
    QTemporaryDir dir;
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    const QString own = dir.filePath(QStringLiteral("runtime-%1").arg(::geteuid()));
    const QString mine = dir.filePath(QStringLiteral("mine"));
    ASSERT_TRUE(QDir().mkpath(mine));

    struct Case {
        const char* what;
        QByteArray xdg;  // null: unset
        QString expected;
    };
    const std::vector<Case> cases = {
        {"the user's own", QFile::encodeName(mine), mine},
        {"unset", QByteArray(), own},
        {"empty", QByteArray(""), own},
        {"missing", QFile::encodeName(dir.filePath(QStringLiteral("gone"))), own},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SavedRuntimeEnvironment::Put("XDG_RUNTIME_DIR", c.xdg);
        const QtMessages messages;
        EXPECT_EQ(RuntimeFolder(), c.expected);
        EXPECT_EQ(QFileInfo(PublishedPortsFolder()).path(), c.expected);
        EXPECT_EQ(QFileInfo(DeviceHold::DefaultFolder()).path(), c.expected);
        EXPECT_TRUE(QtMessages::kept().isEmpty()) << QtMessages::kept().join('\n').toStdString();
    }
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(own).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "nobody else may put locks or sockets there";

    if (::geteuid() != 0)
        return;  // only root can hand a folder to another user
    const QString theirs = dir.filePath(QStringLiteral("theirs"));
    ASSERT_TRUE(QDir().mkpath(theirs));
    ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(theirs));
    EXPECT_EQ(RuntimeFolder(), own) << "another user's runtime folder (sudo keeps the variable)";
#else
    GTEST_SKIP() << "XDG runtime folders are a Unix matter";
#endif
}

// The desktop program hands the folder on before Qt's platform plugins
// look for it, so they find it without a word; a usable one stays.
TEST(RuntimeFolder, ExportedBeforeQtLooksForIt)
{
#if defined(Q_OS_UNIX)
    const SavedRuntimeEnvironment saved;
    QTemporaryDir dir;
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    const QString own = dir.filePath(QStringLiteral("runtime-%1").arg(::geteuid()));

    qunsetenv("XDG_RUNTIME_DIR");
    ExportRuntimeFolder();
    EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), own);
    const QtMessages messages;
    EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation), own);
    EXPECT_TRUE(QtMessages::kept().isEmpty()) << QtMessages::kept().join('\n').toStdString();

    const QString mine = dir.filePath(QStringLiteral("mine"));
    ASSERT_TRUE(QDir().mkpath(mine));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(mine));
    ExportRuntimeFolder();
    EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), mine);
#else
    GTEST_SKIP() << "XDG runtime folders are a Unix matter";
#endif
}
