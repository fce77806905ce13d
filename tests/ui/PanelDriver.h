#pragma once

// Drives a control panel's controls the way a user does, for the panel tests.

#include "AppFixture.h"

#include "ui/panels/ModelPanel.h"
#include "ui/widgets/FeatureCheckList.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QSpinBox>
#include <QTest>

namespace qz::test {

class PanelDriver {
public:
    explicit PanelDriver(ui::ControlPanelWindow* window) : panel(qobject_cast<ui::ModelPanel*>(window)) {}

    template <typename T>
    T* Child(const char* name) const
    {
        T* child = panel->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    // A style chosen from the drop-down list.
    void ChooseStyle(const char* listName, int index) const
    {
        QComboBox* list = Child<QComboBox>(listName);
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    void Click(const char* name) const { QTest::mouseClick(Child<QWidget>(name), Qt::LeftButton); }

    // Ticks or unticks an item of the open feature list, as the space bar does.
    void TickFeature(int item) const
    {
        ui::FeatureCheckList* list = Child<ui::FeatureCheckList>("chkboxFeatureList");
        list->setCurrentRow(item);
        QTest::keyClick(list, Qt::Key_Space);
    }

    QAction* Menu(const char* objectName) const { return Child<QAction>(objectName); }

    ui::ModelPanel* panel;
};

// A connected simulated USB board of `model` and its open panel.
struct UsbPanel {
    explicit UsbPanel(FixtureType model)
    {
        board = f.PlugUsb(DefaultSimConfig(model));
        f.Start();
        connected = f.WaitConnected();
        driver = PanelDriver(f.app->Panel(model));
    }

    AppFixture f;
    SimBoard* board = nullptr;
    bool connected = false;
    PanelDriver driver{nullptr};
};

}  // namespace qz::test
