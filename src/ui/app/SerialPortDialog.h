#pragma once

// "Serial Port Setup": lists the serial ports, lets the user pick one (or
// type a port the system does not list) and a baud rate, and opens the port
// on the serial link. Shown without being
// modal from the main window's "Non USB Device" item, which then calls
// FinishSetup.

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QStatusBar;

namespace qz {

class SerialLink;

// The baud rates offered, in the order of the radio items.
inline constexpr std::array<std::uint32_t, 6> COM_SETUP_BAUD_RATES = {9600, 19200, 38400, 115200, 230400, 460800};

class SerialPortDialog : public QDialog {
    Q_OBJECT
public:
    // Shows an error box and returns when it is answered. Replaceable so that
    // tests can answer it.
    using ErrorBox = std::function<void(QWidget* parent, const QString& text)>;

    explicit SerialPortDialog(SerialLink& link, QWidget* parent = nullptr);

    void SetErrorBox(ErrorBox box) { errorBox_ = std::move(box); }

    // The port opened last time (remembered for the user): offered when the
    // list is filled, chosen when listed, else typed into the field.
    void OfferPort(const QString& port) { offeredPort_ = port; }
    // Fills the port list, then asks the user to pick one.
    void FinishSetup();
    void LoadSerialPorts();
    // Runs on any click, drop-down or selection in the port list: enables OK,
    // or, with no port listed, says so and closes the dialog.
    void ListCheck();

    bool SerialDeviceActive() const;
    void SetSerialDeviceActive(bool active);

signals:
    // The port is open ($0406 with LParam 1): the main window runs the serial
    // handshake. Connect it queued.
    void rs232DeviceConnectRequested();
    // Closed with no port listed: the main window drops the connection
    // (DisconnectDevice).
    void disconnectDeviceRequested();
    // OK opened this port (its name or the typed path).
    void portOpened(const QString& port);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnOK();
    void ShowStatus(const QString& text);
    // What the port field holds, trimmed.
    QString TypedPort() const;
    // The port to open: a listed entry's port name, or the typed text as it
    // stands; empty when the field is empty.
    QString ChosenPort() const;

    SerialLink& link_;
    ErrorBox errorBox_;
    QLabel* labelSerialPort_ = nullptr;
    QComboBox* cboxSerialPorts_ = nullptr;
    QButtonGroup* rgroupBaudRate_ = nullptr;
    QPushButton* btnOK_ = nullptr;
    QStatusBar* sbarSerial_ = nullptr;
    // OK opened a port since the dialog was shown.
    bool portOpened_ = false;
    QString offeredPort_;
};

}  // namespace qz
