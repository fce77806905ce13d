/*
 * Runs the serial port dialog against a fake backend that lists two ports. The tests cover the
 * captions and baud choices, when OK becomes enabled, which name OK opens (a listed port, a typed
 * one, or COM1 when nothing is chosen), the error box for a failed open or an empty list, and when
 * a disconnect is requested. Each test calls Open first, because the port list is filled only once
 * FinishSetup has run.
 */
#include "ComSetupDialogFixture.h"

#include "support/FakeSerialPortBackend.h"

#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>

using namespace qz;
using namespace qz::test;

namespace {

class ComSetupDialogTest : public ComSetupDialogFixture {
protected:
    void SetUp() override
    {
        // Each entry is a port name and its description; the test at 354 relies on this order,
        // where index 1 is /dev/pts/4.
        backend.ports = {{QStringLiteral("COM3"), QStringLiteral("USB Serial")},
                         {QStringLiteral("/dev/pts/4"), QStringLiteral("Simulated Quarn Controller III (zorvel-sim)")}};
        link.AddBackend(&backend);
    }

    FakeSerialPortBackend backend;
};

TEST_F(ComSetupDialogTest, CaptionsAndBaudItems)
{
    Open();

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Serial Port Setup"));
    EXPECT_EQ(ui::PlainCaption(dialog.findChild<QLabel*>(QStringLiteral("labelSerialPort"))->text()),
              QStringLiteral("Serial Port"));
    EXPECT_EQ(dialog.findChild<QGroupBox*>(QStringLiteral("rgroupBaudRate"))->title(), QStringLiteral("Baud Rate"));
    EXPECT_EQ(ui::PlainCaption(Ok()->text()), QStringLiteral("OK"));
    QStringList items;
    for (const QRadioButton* b : dialog.findChildren<QRadioButton*>())
        items << b->text();
    // findChildren returns children in creation order, so this also fixes the left-to-right order
    // of the six rates.
    EXPECT_EQ(items, (QStringList{"9600", "19200", "38400", "115200", "230400", "460800"}));
    EXPECT_EQ(Status(), QStringLiteral("Select a COM Port"));
    EXPECT_EQ(Ports()->count(), 2);
    // An index of -1 means the list has entries but none is selected.
    EXPECT_EQ(Ports()->currentIndex(), -1) << "nothing is chosen for the user";
}

TEST_F(ComSetupDialogTest, ShowingAgainPreselects230400WhateverWasChosenBefore)
{
    Open();
    // OK stays disabled until the port list has been clicked, even though ports are already
    // listed.
    EXPECT_FALSE(Ok()->isEnabled());
    ClickPorts();
    ASSERT_TRUE(Ok()->isEnabled());
    Ports()->setCurrentIndex(0);
    Baud(QStringLiteral("9600"))->click();
    QSignalSpy connectRequests(&dialog, &SerialPortDialog::rs232DeviceConnectRequested);

    QTest::mouseClick(Ok(), Qt::LeftButton);

    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(backend.openName, QStringLiteral("COM3"));
    EXPECT_EQ(backend.openBaud, 9600);
    EXPECT_TRUE(link.SerialDeviceActive());
    EXPECT_EQ(connectRequests.count(), 1);

    // A bare show, without FinishSetup, brings back the 230400 default both in the dialog and on
    // the link, and leaves the list empty with the scanning message.
    dialog.show();

    EXPECT_TRUE(Baud(QStringLiteral("230400"))->isChecked());
    EXPECT_EQ(link.BaudRate, 230400u);
    EXPECT_FALSE(Ok()->isEnabled());
    EXPECT_EQ(Ports()->count(), 0);
    EXPECT_EQ(Status(), QStringLiteral("Scanning COM Ports..."));
}

TEST_F(ComSetupDialogTest, OkWithNothingSelectedConfiguresCom1)
{
    Open();
    ClickPorts();
    // OK is pressed with no index chosen; the link then falls back to port number 1.
    ASSERT_EQ(Ports()->currentIndex(), -1);

    QTest::mouseClick(Ok(), Qt::LeftButton);

    EXPECT_EQ(link.COMPort, 1);
    EXPECT_EQ(backend.openAttempts, QStringList{QStringLiteral("COM1")});
    // PortText has a space, "COM 1", while the name actually opened is "COM1".
    EXPECT_EQ(link.PortText, QStringLiteral("COM 1"));
    EXPECT_EQ(link.StatusText, QStringLiteral("N 8 1 230400"));
    EXPECT_TRUE(errorBoxes.isEmpty());
}

TEST_F(ComSetupDialogTest, NoPortsFoundSaysSoAndClosesAndDropsTheConnection)
{
    backend.ports.clear();
    link.SetSerialDeviceActive(true);
    Open();
    QSignalSpy disconnects(&dialog, &SerialPortDialog::disconnectDeviceRequested);

    // With nothing listed, this click reports the error, hides the dialog and drops the active
    // connection.
    QTest::mouseClick(Ports(), Qt::LeftButton);

    EXPECT_EQ(errorBoxes, QStringList{QStringLiteral("No COM PORTS were found!")});
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(disconnects.count(), 1);
    EXPECT_FALSE(link.SerialDeviceActive());
    EXPECT_FALSE(Ok()->isEnabled());
}

TEST_F(ComSetupDialogTest, PortThatFailsToOpenIsNamedAndTheLinkStaysInactive)
{
    // openFailures maps a port name to the error text the fake returns when that port is opened.
    backend.openFailures.insert(QStringLiteral("/dev/pts/4"),
                                QStringLiteral("Cannot open serial port /dev/pts/4: the port is already open"));
    Open();
    ClickPorts();
    Ports()->setCurrentIndex(1);
    QSignalSpy connectRequests(&dialog, &SerialPortDialog::rs232DeviceConnectRequested);

    QTest::mouseClick(Ok(), Qt::LeftButton);

    EXPECT_EQ(errorBoxes, QStringList{QStringLiteral("Cannot open serial port /dev/pts/4: the port is already open")});
    EXPECT_TRUE(dialog.isVisible()) << "another port can be chosen";
    EXPECT_FALSE(link.SerialDeviceActive());
    EXPECT_EQ(connectRequests.count(), 0);
}

TEST_F(ComSetupDialogTest, ClosingWithPortsListedKeepsTheLink)
{
    link.SetSerialDeviceActive(true);
    Open();
    QSignalSpy disconnects(&dialog, &SerialPortDialog::disconnectDeviceRequested);

    // Closing with ports listed requests no disconnect, unlike the empty-list case above.
    dialog.close();

    EXPECT_EQ(disconnects.count(), 0);
    EXPECT_TRUE(link.SerialDeviceActive());
}

// The port field takes a typed name: what the user typed is opened as it
// stands, and a listed entry's text still means its port.
TEST_F(ComSetupDialogTest, TypedPortIsOpenedAsItStands)
{
    // Added so the "/dev/ttyUSB1" case shows that a typed prefix is not completed to a listed
    // name.
    backend.ports.append({QStringLiteral("/dev/ttyUSB10"), QStringLiteral("FT232R USB UART")});
    const struct {
        const char* typed;
        const char* opened;
    } cases[] = {
        {"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0",
         "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"},
        {"  /dev/pts/7 ", "/dev/pts/7"},
        {"/dev/ttyUSB1", "/dev/ttyUSB1"},  // not completed into the listed /dev/ttyUSB10
        {"COM12", "COM12"},
        {"COM3 - USB Serial", "COM3"},  // a listed entry's text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        backend.openAttempts.clear();
        // Reopened on every pass because each successful OK hides the dialog.
        Open();
        ASSERT_TRUE(Ports()->isEditable());
        QSignalSpy connectRequests(&dialog, &SerialPortDialog::rs232DeviceConnectRequested);
        // Typing alone enables OK, with no click on the list needed.
        QTest::keyClicks(Ports()->lineEdit(), QString::fromLatin1(c.typed));
        ASSERT_TRUE(Ok()->isEnabled()) << "typing is choosing";

        QTest::mouseClick(Ok(), Qt::LeftButton);

        EXPECT_EQ(backend.openAttempts, QStringList{QString::fromLatin1(c.opened)});
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(link.SerialDeviceActive());
        EXPECT_EQ(connectRequests.count(), 1);
    }
    // After the last case, which opens COM3, COMPort reads 3.
    EXPECT_EQ(link.COMPort, 3);
    EXPECT_TRUE(errorBoxes.isEmpty()) << errorBoxes.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ComSetupDialogTest, TypedPortWorksWhenTheSystemListsNone)
{
    backend.ports.clear();
    Open();
    QSignalSpy disconnects(&dialog, &SerialPortDialog::disconnectDeviceRequested);
    QSignalSpy connectRequests(&dialog, &SerialPortDialog::rs232DeviceConnectRequested);
    EXPECT_FALSE(Ok()->isEnabled());
    // Clicking into the field to type is not opening an empty list.
    QTest::mouseClick(Ports()->lineEdit(), Qt::LeftButton);
    // The fake lists nothing, so only the typed text can name the port.
    QTest::keyClicks(Ports()->lineEdit(), QStringLiteral("/tmp/ttyV0"));
    EXPECT_TRUE(errorBoxes.isEmpty());
    ASSERT_TRUE(Ok()->isEnabled());

    // Return in the field is OK, once.
    QTest::keyClick(Ports(), Qt::Key_Return);

    // The typed path is opened as it stands and shown as PortText.
    EXPECT_EQ(backend.openName, QStringLiteral("/tmp/ttyV0"));
    EXPECT_EQ(link.PortText, QStringLiteral("/tmp/ttyV0"));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(link.SerialDeviceActive()) << "an opened port is a connection, listed or not";
    EXPECT_EQ(disconnects.count(), 0);
    EXPECT_EQ(connectRequests.count(), 1);

    // Emptied again, the field leaves nothing to confirm.
    Open();
    QTest::keyClicks(Ports()->lineEdit(), QStringLiteral("x"));
    // Typing then erasing leaves the field empty, so OK is disabled again.
    QTest::keyClick(Ports()->lineEdit(), Qt::Key_Backspace);
    EXPECT_FALSE(Ok()->isEnabled());
}

}  // namespace
