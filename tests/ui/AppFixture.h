#pragma once

// The whole program, offscreen, against in-process simulated boards, with
// short time-outs. Message boxes are answered by the test and recorded.

#include "sim/SimBoard.h"
#include "sim/SimConfig.h"
#include "sim/SimKnownDevices.h"
#include "sim/VirtualHidBackend.h"
#include "sim/VirtualSerialBackend.h"
#include "support/Wait.h"
#include "ui/app/AppController.h"
#include "ui/app/MainWindow.h"
#include "ui/app/SerialPortDialog.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/Mnemonics.h"
#include "ui/diagnostics/CommandWindow.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QWindow>

#include <chrono>
#include <memory>

namespace qz::test {

// The caption the desktop shows for a window (its title with the unsaved
// mark resolved), as Qt hands it to the window system.
inline QString ShownCaption(const QWidget* window)
{
    return window->windowHandle() != nullptr ? window->windowHandle()->title() : QString();
}

struct RecordedBox {
    ui::BoxKind kind;
    QString text;
};

class AppFixture {
public:
    AppFixture()
    {
        QDir(dir.path()).mkpath(QStringLiteral("user"));
        options.programDir = dir.path();
        options.userConfigDir = dir.filePath(QStringLiteral("user"));
        options.workDir = dir.path();
        // The user's documents folder, where file dialogs start at first.
        QDir(dir.path()).mkpath(QStringLiteral("documents"));
        options.documentsDir = dir.filePath(QStringLiteral("documents"));
        options.hidBackend = &hid;
        options.serialBackends.push_back(&serial);
        options.hotplugInterval = std::chrono::milliseconds(20);
        // Nothing may wait for the poll: a plugged-in board is handshaken at once.
        options.timings.pollInterval = std::chrono::hours(1);
        // Handshake attempts keep the program's own bounds: a loaded machine
        // (six sanitized shards on two cores) can take longer than a short
        // one to answer, and a retried exchange changes what a test sees.
        // Tests of a board that never answers shorten them (ShortAttempts).
        ui::MessageBoxes::SetHandler([this](ui::BoxKind kind, const QString&, const QString& text, bool) {
            boxes.append({kind, text});
            return answers.isEmpty() ? ui::BoxAnswer::Ok : answers.takeFirst();
        });
    }
    ~AppFixture()
    {
        app.reset();
        ui::MessageBoxes::SetHandler({});
    }

    // Handshake attempts that time out soon, for a board that never
    // answers (before Start).
    void ShortAttempts()
    {
        options.timings.usbAttempt = std::chrono::milliseconds(150);
        options.timings.serialAttempt = std::chrono::milliseconds(200);
    }

    // A simulated USB board on the virtual bus, known to the tool as the
    // settings would make it. Its trace is kept.
    SimBoard* PlugUsb(const SimConfig& config)
    {
        SimBoard* board = hid.AddBoard(config);
        board->SetTraceSink([this](const QString& line) { trace << line; });
        usbModels.append(config.model);
        return board;
    }
    SimBoard* AddSerial(const SimConfig& config)
    {
        SimBoard* board = serial.AddPort(config);
        board->SetTraceSink([this](const QString& line) { trace << line; });
        return board;
    }

    // A settings file that enables the command window (before Start).
    void EnableCommandWindow()
    {
        QFile settings(dir.filePath(QStringLiteral("QuarnController.INI")));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[Setup]\nDebug Window=" + DEFAULT_DEBUG_ACCESS_CODE.toLatin1() + "\n");
    }

    void Start()
    {
        options.afterSettings = [this](KnownDevices& known) {
            for (FixtureType model : usbModels)
                AddSimulatedModel(known, model);
        };
        app = std::make_unique<ui::AppController>(options);
        app->Start();
    }

    // Picks a port in the "Serial Port Setup" dialog and presses OK.
    void ChoosePort(const QString& portName)
    {
        Main()->ActionNonUsbDevice()->trigger();
        SerialPortDialog* dialog = app->DlgComSetup();
        ASSERT_TRUE(dialog->isVisible());
        auto* ports = dialog->findChild<QComboBox*>(QStringLiteral("cboxSerialPorts"));
        ASSERT_NE(ports, nullptr);
        const int index = ports->findData(portName);
        ASSERT_GE(index, 0) << portName.toStdString();
        ports->setCurrentIndex(index);
        dialog->ListCheck();
        dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    }

    bool WaitFor(const std::function<bool()>& condition, int ms = 5000)
    {
        return WaitUntil(condition, std::chrono::milliseconds(ms)) == WaitResult::Done;
    }
    bool WaitConnected(int ms = 5000)
    {
        return WaitFor([this] { return app->session().status.FixtureConnected(); }, ms);
    }

    QStringList Console() const { return app->FormDebug()->ConsoleLines(); }
    // Requests the board received, by code ("F7", "F2", …).
    int Received(const char* code) const
    {
        return static_cast<int>(trace.filter(QStringLiteral("RX %1").arg(QLatin1String(code))).size());
    }
    DeviceStatus& Status() { return app->session().status; }
    ui::MainWindow* Main() { return app->FormMain(); }

    QTemporaryDir dir;
    VirtualHidBackend hid;
    VirtualSerialBackend serial;
    ui::AppOptions options;
    QList<FixtureType> usbModels;
    std::unique_ptr<ui::AppController> app;
    QList<RecordedBox> boxes;
    QList<ui::BoxAnswer> answers;
    QStringList trace;
};

}  // namespace qz::test
