/*
 * Swaps the process-wide host options for ones that point every board command at this fixture: its
 * temporary folder for program and user files, the HID bus held in bus_, a serial backend built
 * from serialBoards_, the simulated USB models registered as known devices, short timings and a
 * clock that starts just before a minute turns. Tests add boards with AddUsb or AddSerial, then
 * run a CliRun; the backends are fetched through lambdas that read the fixture's members at call
 * time. TearDown puts the saved options back, which also drops the lambdas that capture this.
 */
#pragma once

// Board commands run in-process against simulated boards on buses the test
// holds, with short bounds; the command's own options are restored after.

#include "CliRun.h"
#include "cli/BoardHost.h"

#include "sim/SimConfig.h"
#include "sim/SimKnownDevices.h"
#include "sim/SimModels.h"
#include "sim/VirtualHidBackend.h"
#include "sim/VirtualSerialBackend.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

namespace qz::test {

class BoardCommandFixture : public ::testing::Test {
public:
    void SetUp() override
    {
        // Copied before any change so TearDown can restore the whole struct, timings and hooks
        // included.
        saved_ = cli::HostOptions();
        cli::BoardHostOptions& o = cli::HostOptions();
        o.programDir = dir_.path();
        o.userConfigDir = dir_.path();
        o.sharedSettingsDir.clear();
        // Reads bus_ when the command asks for it, so a test that replaces bus_ between runs gives
        // the next run the new bus and only the boards added to it.
        o.hidBackend = [this] { return bus_; };
        // A fresh port list on each call, filled from serialBoards_ as it stands then, so
        // AddSerial has to come before the run that should see the port.
        o.serialBackend = [this] {
            auto ports = std::make_unique<VirtualSerialBackend>();
            for (const SimConfig& c : serialBoards_)
                ports->AddPort(c);
            return std::unique_ptr<SerialPortBackend>(std::move(ports));
        };
        o.afterSettings = [](KnownDevices& known) {
            // Only the USB models among the simulated ones are registered.
            for (FixtureType m : SimModels()) {
                if (IsUsbModel(m))
                    AddSimulatedModel(known, m);
            }
        };
        o.timings.pollInterval = std::chrono::milliseconds(50);
        o.timings.usbAttempt = std::chrono::milliseconds(150);
        o.timings.serialAttempt = std::chrono::milliseconds(150);
        o.timings.attempts = 2;
        o.hotplugInterval = std::chrono::milliseconds(50);
        o.readyTimeout = std::chrono::milliseconds(3000);
        o.replyTimeout = std::chrono::milliseconds(300);
        o.quietTimeout = std::chrono::milliseconds(300);
        o.store = {std::chrono::milliseconds(200), 2};
        o.rolloverBound = std::chrono::milliseconds(2000);
        // The PC's clock a moment before a minute begins when first read,
        // however long the cases before took.
        const auto start = std::make_shared<QDateTime>();
        // The first call fixes the start; each later call adds the time since then to 10:41:59.900
        // on that day. First read at 14:00:00 gives 10:41:59.900, a read 250 ms later gives
        // 10:42:00.150, so the minute turns 100 ms in.
        o.clock = [start] {
            const QDateTime now = QDateTime::currentDateTime();
            if (start->isNull())
                *start = now;
            return QDateTime(start->date(), QTime(10, 41, 59, 900)).addMSecs(start->msecsTo(now));
        };
        o.monitorFor = std::chrono::milliseconds(0);
    }
    void TearDown() override { cli::HostOptions() = saved_; }

    // change, when given, edits the model's default config before the board is added, for faults
    // or identity; the returned board is the one bus_ holds.
    SimBoard* AddUsb(FixtureType model, const std::function<void(SimConfig&)>& change = {})
    {
        SimConfig config = DefaultSimConfig(model);
        if (change)
            change(config);
        return bus_->AddBoard(config);
    }
    void AddSerial(FixtureType model) { serialBoards_.push_back(DefaultSimConfig(model)); }

    // If the output is not a single JSON object, the object is empty and every value() lookup is
    // undefined, so a test's field checks fail rather than crash.
    static QJsonObject Json(const CliRun& run) { return QJsonDocument::fromJson(run.outText.toUtf8()).object(); }
    QString Path(const QString& name) const { return dir_.filePath(name); }

    // Shared so that the backend lambda hands out the same bus the test adds boards to.
    std::shared_ptr<VirtualHidBackend> bus_ = std::make_shared<VirtualHidBackend>();
    std::vector<SimConfig> serialBoards_;
    QTemporaryDir dir_;

private:
    cli::BoardHostOptions saved_;
};

}  // namespace qz::test
