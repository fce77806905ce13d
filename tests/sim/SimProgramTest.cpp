// The zorvel-sim program: a board on a pseudo-terminal, reached through the
// real serial port classes, and a clean end on SIGTERM.

#include "SimTestSupport.h"
#include "support/Wait.h"
#include "core/link/CommandCodes.h"
#include "core/link/PublishedPorts.h"
#include "sim/SimOptions.h"
#include "support/SimProcess.h"

#include <QSerialPort>

#include <gmock/gmock.h>

namespace qz::test {
namespace {

using namespace std::chrono_literals;

// Runs zorvel-sim with its published ports in a folder of its own.
class SimProgram : public ::testing::Test {
protected:
    // Starts the program with args on a pseudo-terminal and returns the terminal's path.
    QString StartPty(const QStringList& args) { return sim.StartPty(args); }

    SimProcess sim;
    // Alias for the SimProcess's own QProcess, used for its exit status, exit code and output.
    QProcess& process = sim.process;
};

struct PtyCase {
    const char* model;
    const char* boardText;
};

class SimProgramModels : public SimProgram, public ::testing::WithParamInterface<PtyCase> {};

// Each model must answer the connection request with a board-type reply whose text, after the
// payload's first byte, names the model as in its PtyCase.
TEST_P(SimProgramModels, AnswersTheConnectionRequestOnItsTerminal)
{
    const QString path = StartPty({QStringLiteral("--model"), QLatin1String(GetParam().model)});
    ASSERT_TRUE(path.startsWith(QStringLiteral("/dev/"))) << path.toStdString();

    QSerialPort port(path);
    ASSERT_TRUE(port.open(QIODevice::ReadWrite)) << port.errorString().toStdString();
    port.setBaudRate(230400);
    ReplyCollector pc;
    // Whatever arrives is passed to ReplyCollector, which runs the PC's own ring and parser over
    // it.
    QObject::connect(&port, &QSerialPort::readyRead, &port, [&port, &pc] { pc.Feed(port.readAll()); });
    ASSERT_EQ(port.write(Bytes({0xFF, 0xFF, 0xF7, 0x01, 0x00, 0xFE})), 6);
    ASSERT_EQ(WaitUntil([&pc] { return pc.Count() > 0; }, 5000ms), WaitResult::Done);

    const auto& reply = pc.Packets().front();
    EXPECT_EQ(reply.command, REPLY_BOARD_TYPE);
    const QByteArray text(reinterpret_cast<const char*>(reply.payload.data()) + 1,
                          static_cast<qsizetype>(reply.payload.size()) - 1);
    EXPECT_EQ(text, QByteArray(GetParam().boardText));
}

INSTANTIATE_TEST_SUITE_P(Models, SimProgramModels,
                         ::testing::Values(PtyCase{"quarn1", "Quarn Ctrl 1"}, PtyCase{"quarn2", "Quarn Ctrl 2"},
                                           PtyCase{"quarn3", "Quarn Ctrl 3"}, PtyCase{"glenk1", "Glenk Ctrl 1"},
                                           PtyCase{"glenk2", "Glenk Ctrl 2"}),
                         [](const auto& info) { return std::string(info.param.model); });

// After starting, the program's published folder must list exactly this port and model; after a
// SIGTERM the program must exit normally with code 0 and leave the folder empty.
TEST_F(SimProgram, PublishesItsPortAndUnpublishesOnSigterm)
{
    const QString path = StartPty({QStringLiteral("--model"), QStringLiteral("glenk2")});
    ASSERT_FALSE(path.isEmpty());
    const QList<PublishedPort> ports = PublishedPorts(sim.PublishedFolder());
    ASSERT_EQ(ports.size(), 1);
    EXPECT_EQ(ports[0].path, path);
    EXPECT_EQ(ports[0].model, QStringLiteral("glenk2"));

    // QProcess::terminate sends SIGTERM on Unix.
    process.terminate();
    ASSERT_TRUE(sim.Finished());
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(PublishedPorts(sim.PublishedFolder()).isEmpty());
}

TEST_F(SimProgram, HelpListsEveryOption)
{
    sim.Start({QStringLiteral("--help")});
    ASSERT_TRUE(sim.Finished());
    const QString help = QString::fromLocal8Bit(process.readAllStandardOutput());
    // pty and trace are not among SimOptionNames but must still show in the help text.
    const QStringList names = SimOptionNames() + QStringList{QStringLiteral("pty"), QStringLiteral("trace")};
    for (const QString& name : names)
        EXPECT_TRUE(help.contains(QStringLiteral("--") + name)) << name.toStdString();
}

// An unknown model ends the program with exit code 2 and a message on standard error naming
// --model.
TEST_F(SimProgram, BadOptionsEndWithAMessage)
{
    sim.Start({QStringLiteral("--model"), QStringLiteral("quarn9"), QStringLiteral("--pty")});
    ASSERT_TRUE(sim.Finished());
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_THAT(QString::fromLocal8Bit(process.readAllStandardError()).toStdString(), ::testing::HasSubstr("--model"));
}

}  // namespace
}  // namespace qz::test
