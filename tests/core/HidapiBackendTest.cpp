// The hidapi backend on this machine: it must work with no board attached.
#include "core/link/HidapiBackend.h"

#include <gmock/gmock.h>

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#if defined(__unix__)
#include <unistd.h>
#endif

using namespace qz;
using ::testing::HasSubstr;

namespace {

// Enumeration must succeed with no board attached, so the list may be empty and the loop then
// checks nothing. When devices are listed, each must carry a nonempty path and no path may appear
// twice.
TEST(HidapiBackendTest, EnumerationWorksWithoutABoard)
{
    HidapiBackend backend;
    ASSERT_TRUE(backend.IsAvailable());

    const QList<HidDeviceInfo> devices = backend.Enumerate();

    QSet<QString> paths;
    for (const HidDeviceInfo& d : devices) {
        EXPECT_FALSE(d.path.isEmpty());
        EXPECT_FALSE(paths.contains(d.path)) << "listed twice: " << d.path.toStdString();
        paths.insert(d.path);
    }
}

TEST(HidapiBackendTest, OpeningAMissingDeviceFailsClearly)
{
    HidapiBackend backend;
    // No node exists at this path, so `Open` must return null, report `NotFound` and name both the
    // path and "no such device" in the message.
    const HidDeviceInfo missing{QStringLiteral("/dev/hidraw-qz-missing"), 0x04D8, 0x003C, QString()};
    HidOpenError error = HidOpenError::None;
    QString message;

    const std::unique_ptr<HidDevice> device = backend.Open(missing, &error, &message);

    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(error, HidOpenError::NotFound);
    EXPECT_THAT(message.toStdString(), HasSubstr("/dev/hidraw-qz-missing"));
    EXPECT_THAT(message.toStdString(), HasSubstr("no such device"));
}

TEST(HidapiBackendTest, DeviceThisUserMayNotOpenIsReportedAsAccessDenied)
{
#if defined(__unix__)
    // A process with effective user id 0 can open a file that has no permission bits, so the
    // denied open this test expects would not happen.
    if (::geteuid() == 0)
        GTEST_SKIP() << "access checks do not apply to root";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hidraw-locked"));
    QFile node(path);
    ASSERT_TRUE(node.open(QIODevice::WriteOnly));
    node.close();
    // Clearing every permission bit leaves a plain file that exists but cannot be opened. `Open`
    // must therefore report `AccessDenied` rather than `NotFound`.
    ASSERT_TRUE(node.setPermissions(QFileDevice::Permissions()));
    HidapiBackend backend;
    HidOpenError error = HidOpenError::None;
    QString message;

    EXPECT_EQ(backend.Open({path, 0x04D8, 0x003C, QString()}, &error, &message), nullptr);

    EXPECT_EQ(error, HidOpenError::AccessDenied);
    EXPECT_THAT(message.toStdString(), HasSubstr("access denied"));
#else
    GTEST_SKIP() << "device nodes are files only on Unix";
#endif
}

}  // namespace
