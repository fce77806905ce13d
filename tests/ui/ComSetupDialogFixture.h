#pragma once

// The serial port dialog on a serial link of its own, with error boxes
// answered by the test and the controls found by their names.

#include "core/link/RxRing.h"
#include "core/link/SerialLink.h"
#include "ui/app/SerialPortDialog.h"
#include "ui/common/Mnemonics.h"

#include <gmock/gmock.h>

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStringList>
#include <QTest>

namespace qz::test {

class ComSetupDialogFixture : public ::testing::Test {
protected:
    ComSetupDialogFixture()
    {
        dialog.SetErrorBox([this](QWidget*, const QString& text) { errorBoxes << text; });
    }

    // Shown the way the main window shows it.
    void Open()
    {
        dialog.show();
        dialog.FinishSetup();
    }

    QComboBox* Ports() const { return dialog.findChild<QComboBox*>(QStringLiteral("cboxSerialPorts")); }
    QPushButton* Ok() const { return dialog.findChild<QPushButton*>(QStringLiteral("btnOK")); }
    QString Status() const { return dialog.findChild<QStatusBar*>(QStringLiteral("sbarSerial"))->currentMessage(); }
    QRadioButton* Baud(const QString& text) const
    {
        for (QRadioButton* b : dialog.findChildren<QRadioButton*>()) {
            if (b->text() == text)
                return b;
        }
        return nullptr;
    }
    void ClickPorts() const
    {
        QTest::mouseClick(Ports(), Qt::LeftButton);
        Ports()->hidePopup();
    }

    RxRing ring;
    SerialLink link{ring};
    SerialPortDialog dialog{link};
    QStringList errorBoxes;
};

}  // namespace qz::test
