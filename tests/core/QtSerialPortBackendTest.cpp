// The real serial backend against a pseudo-terminal: what a simulator
// publishes is listed, and bytes travel both ways through QSerialPort.
#if defined(__unix__) || defined(__APPLE__)

#include "core/link/QtSerialPortBackend.h"
#include "support/Wait.h"
#include "core/link/PacketFrame.h"
#include "core/link/PublishedPorts.h"
#include "core/link/RxRing.h"
#include "core/link/SerialLink.h"

#include "support/TempLog.h"

#include <gmock/gmock.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <chrono>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

using namespace qz;
using namespace std::chrono_literals;
using ::testing::HasSubstr;

namespace {

// The controlling side of a pseudo-terminal; the port under test opens the
// other side by its path.
class PseudoTerminal {
public:
    PseudoTerminal()
    {
        fd_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (fd_ < 0 || ::grantpt(fd_) != 0 || ::unlockpt(fd_) != 0)
            return;
        if (const char* name = ::ptsname(fd_))
            path_ = QString::fromLocal8Bit(name);
    }
    ~PseudoTerminal() { Close(); }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const QString& Path() const { return path_; }

    // Hangs up the line, as a pulled adapter or an ended simulator does.
    void Close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

    void Write(const QByteArray& bytes) const
    {
        ASSERT_EQ(::write(fd_, bytes.constData(), bytes.size()), bytes.size());
    }

    // Reads until `count` bytes came or the bound passed.
    QByteArray Read(int count, std::chrono::milliseconds bound) const
    {
        QByteArray out;
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (out.size() < count) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd p{fd_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
                break;
            char buffer[256];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            out.append(buffer, static_cast<int>(n));
        }
        return out;
    }

private:
    int fd_ = -1;
    QString path_;
};

// A pseudo-terminal published the way a simulator of the third Quarn model
// publishes its port, and a backend that looks in that folder.
class PublishedPtyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (pty.Path().isEmpty())
            GTEST_SKIP() << "no pseudo-terminals here";
        ASSERT_FALSE(PublishPort({pty.Path(), QStringLiteral("quarn3")}, folder.path()).isEmpty());
    }

    PseudoTerminal pty;
    QTemporaryDir folder;
    QtSerialPortBackend backend{folder.path()};
};

TEST_F(PublishedPtyTest, PublishedSimulatorPortIsListedWithItsModel)
{
    const QList<SerialPortInfo> ports = backend.AvailablePorts();

    const auto it =
        std::find_if(ports.begin(), ports.end(), [this](const SerialPortInfo& p) { return p.name == pty.Path(); });
    ASSERT_NE(it, ports.end());
    EXPECT_EQ(it->description, QStringLiteral("Simulated Quarn Controller III (zorvel-sim)"));
}

TEST(QtSerialPortBackendTest, MissingPortFailsWithItsNameAndReason)
{
    QTemporaryDir folder;
    QtSerialPortBackend backend(folder.path());
    QString error;

    EXPECT_FALSE(backend.Open(QStringLiteral("/dev/ttyQZ-missing"), 230400, &error));

    EXPECT_THAT(error.toStdString(), HasSubstr("/dev/ttyQZ-missing"));
    EXPECT_THAT(error.toStdString(), HasSubstr("does not exist"));
    EXPECT_FALSE(backend.IsOpen());
}

TEST_F(PublishedPtyTest, SerialLinkTalksThroughAPseudoTerminal)
{
    qz::test::TempLog log;
    RxRing ring;
    SerialLink link(ring);
    link.SetLog(&log.log);
    link.AddBackend(&backend);

    link.SelectPort(pty.Path());
    QString error;
    ASSERT_TRUE(link.ConfigurePort(&error)) << error.toStdString();
    EXPECT_EQ(link.PortText, pty.Path());
    link.SetSerialDeviceActive(true);

    const Frame request = MakeFrame(0xF7, {0});
    ASSERT_TRUE(link.SendSerialPacket(request.bytes, request.length, 0));
    EXPECT_EQ(pty.Read(6, 2s), QByteArray::fromHex("FFFFF70100FE"));

    QSignalSpy announced(&link, &SerialLink::packetReceived);
    pty.Write(QByteArray::fromHex("FFFFF00100FE"));
    ASSERT_EQ(WaitUntil([&ring]() { return ring.Unread() >= 6; }, 2s), WaitResult::Done);
    EXPECT_GE(announced.count(), 1);
    EXPECT_EQ(ring.RxRead(), 0xFF);
}

TEST_F(PublishedPtyTest, LineThatHangsUpClosesThePortWithOneMessage)
{
    QString error;
    ASSERT_TRUE(backend.Open(pty.Path(), 230400, &error)) << error.toStdString();
    QSignalSpy errors(&backend, &SerialPortBackend::portError);

    pty.Close();
    ASSERT_EQ(WaitUntil([&errors]() { return errors.count() > 0; }, 2s), WaitResult::Done);

    // Closed at the first error, so the hung-up line cannot keep reporting.
    EXPECT_FALSE(backend.IsOpen());
    ASSERT_EQ(errors.count(), 1);
    EXPECT_THAT(errors.at(0).at(0).toString().toStdString(), HasSubstr(pty.Path().toStdString()));
    EXPECT_EQ(backend.Write(QByteArray::fromHex("FFFFF70100FE")), -1);
}

}  // namespace

#endif
