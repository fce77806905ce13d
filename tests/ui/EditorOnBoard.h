#pragma once

// A board of one model connected to the whole program (USB, or serial
// through the link the port dialog would open), and its script editor shown
// with a driver for its controls.

#include "AppFixture.h"
#include "ScriptEditorDriver.h"

#include <gtest/gtest.h>

namespace qz::test {

// A board of the model, connected (USB, or serial through the link the port
// dialog would open), and its script editor shown.
class EditorOnBoard : public ::testing::Test {
protected:
    bool Open(const SimConfig& config)
    {
        const bool usb = Ord(config.model) <= MaxHidFixtureType;
        board = usb ? f.PlugUsb(config) : f.AddSerial(config);
        f.Start();
        if (!usb) {
            Session& session = f.app->session();
            session.serial.SelectPort(f.serial.PortName(board));
            QString error;
            EXPECT_TRUE(session.serial.ConfigurePort(&error)) << error.toStdString();
            session.serial.SetSerialDeviceActive(true);
            session.connection.OnRS232DeviceConnect(SerialPortChoice::Confirmed);
        }
        const FixtureType model = config.model;
        if (!f.WaitFor([this, model] { return f.app->Editor(model) != nullptr; }))
            return false;
        editor = qobject_cast<ui::ScriptEditorForm*>(f.app->Editor(model));
        if (editor == nullptr)
            return false;
        editor->show();
        d = ScriptEditorDriver(editor);
        return true;
    }

    AppFixture f;
    SimBoard* board = nullptr;
    ui::ScriptEditorForm* editor = nullptr;
    ScriptEditorDriver d{nullptr};
};

}  // namespace qz::test
