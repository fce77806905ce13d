/*
 * Collects a serial port and baud rate and applies them to a shared SerialLink. Each
 * non-spontaneous show resets the dialog: OK is disabled, the baud goes back to the default, the
 * list is emptied and "Scanning" is shown. The caller then runs FinishSetup, which fills the list
 * and may preselect the offered port. OK, by button or Return in the field, configures the link;
 * on success it closes and emits portOpened, then rs232DeviceConnectRequested. An empty list that
 * meets a click or drop-down key shows an error and closes, and done then drops the link when
 * nothing was opened.
 */
#include "ui/app/SerialPortDialog.h"

#include "ui/common/Mnemonics.h"

#include "core/link/SerialLink.h"
#include "core/link/SerialPortBackend.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>

namespace qz {

namespace {

// With six rates, item i goes to row i % 3 and column i / 3: 9600, 19200 and 38400 fill the first
// column, and 115200, 230400 and 460800 the second.
constexpr int BAUD_ROWS = 3;  // two columns, filled top to bottom

// Modal critical box with only OK. Its title is translated under the dialog's context so it shares
// the dialog's translations.
void DefaultErrorBox(QWidget* parent, const QString& text)
{
    QMessageBox::critical(parent, QCoreApplication::translate("qz::SerialPortDialog", "Error"), text, QMessageBox::Ok);
}

// checkedId is -1 when no button is checked, so that case, like any out-of-range id such as 6,
// falls to index 0.
std::uint32_t BaudForItem(int item)
{
    // The first item and "nothing selected" both mean 9600.
    return item >= 1 && item < static_cast<int>(COM_SETUP_BAUD_RATES.size())
               ? COM_SETUP_BAUD_RATES[static_cast<std::size_t>(item)]
               : COM_SETUP_BAUD_RATES[0];
}

// Returns -1 for a rate the table does not offer; showEvent then checks no button.
int ItemForBaud(std::uint32_t baud)
{
    for (std::size_t i = 0; i < COM_SETUP_BAUD_RATES.size(); ++i) {
        if (COM_SETUP_BAUD_RATES[i] == baud)
            return static_cast<int>(i);
    }
    return -1;
}

// A mouse press, F4 or Alt+Down on the combo is taken as an attempt to open its list, so
// eventFilter can run ListCheck first.
bool OpensDropDown(const QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress)
        return true;
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_F4 || (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier));
}

}  // namespace

SerialPortDialog::SerialPortDialog(SerialLink& link, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , link_(link)
    , errorBox_(DefaultErrorBox)
{
    setObjectName(QStringLiteral("dlgComSetup"));
    setWindowTitle(tr("Serial Port Setup"));

    labelSerialPort_ = new QLabel(tr("Serial Port"), this);
    labelSerialPort_->setObjectName(QStringLiteral("labelSerialPort"));
    labelSerialPort_->setTextFormat(Qt::PlainText);
    cboxSerialPorts_ = new QComboBox(this);
    cboxSerialPorts_->setObjectName(QStringLiteral("cboxSerialPorts"));
    // Keeps the combo wide enough for 24 characters, whatever the listed entries are.
    cboxSerialPorts_->setMinimumContentsLength(24);
    // A port the system does not list (a /dev/serial/by-id link, an adapter
    // with an unusual name, a socat pty) can be typed; it is opened as it
    // stands. No completer: it would turn a typed /dev/ttyUSB1 into a listed
    // /dev/ttyUSB10.
    cboxSerialPorts_->setEditable(true);
    // Typed text never becomes an item, so count() reflects only system-listed ports, which
    // ListCheck and done rely on.
    cboxSerialPorts_->setInsertPolicy(QComboBox::NoInsert);
    cboxSerialPorts_->setCompleter(nullptr);
    cboxSerialPorts_->lineEdit()->setPlaceholderText(tr("or type a device path"));
    cboxSerialPorts_->setToolTip(tr("Pick a listed port, or type the port's name or device path "
                                    "(for example /dev/serial/by-id/...)"));
    cboxSerialPorts_->installEventFilter(this);
    connect(cboxSerialPorts_, &QComboBox::activated, this, [this](int) { ListCheck(); });
    // OK follows the field: it is enabled while any port is listed or the trimmed text is
    // non-empty, so clearing the field with an empty list disables it again.
    connect(cboxSerialPorts_->lineEdit(), &QLineEdit::textEdited, this,
            [this] { btnOK_->setEnabled(cboxSerialPorts_->count() > 0 || !TypedPort().isEmpty()); });
    // The combo box hands its keys to the field, so one Return can arrive
    // twice; only the first, while the dialog is open, counts.
    connect(cboxSerialPorts_->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (isVisible() && btnOK_->isEnabled())
            OnOK();
    });

    auto* baudGroup = new QGroupBox(tr("Baud Rate"), this);
    baudGroup->setObjectName(QStringLiteral("rgroupBaudRate"));
    auto* baudGrid = new QGridLayout(baudGroup);
    rgroupBaudRate_ = new QButtonGroup(this);
    for (int i = 0; i < static_cast<int>(COM_SETUP_BAUD_RATES.size()); ++i) {
        auto* item = new QRadioButton(QString::number(COM_SETUP_BAUD_RATES[static_cast<std::size_t>(i)]), baudGroup);
        // Button ids equal table indices, so checkedId feeds BaudForItem directly.
        rgroupBaudRate_->addButton(item, i);
        baudGrid->addWidget(item, i % BAUD_ROWS, i / BAUD_ROWS);
    }

    btnOK_ = new QPushButton(tr("OK"), this);
    btnOK_->setObjectName(QStringLiteral("btnOK"));
    btnOK_->setEnabled(false);
    // A focused OK does not become the default button; Return in the field reaches OnOK through
    // returnPressed instead.
    btnOK_->setAutoDefault(false);
    connect(btnOK_, &QPushButton::clicked, this, [this]() { OnOK(); });

    sbarSerial_ = new QStatusBar(this);
    sbarSerial_->setObjectName(QStringLiteral("sbarSerial"));
    sbarSerial_->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(labelSerialPort_);
    layout->addWidget(cboxSerialPorts_);
    layout->addWidget(baudGroup);
    layout->addWidget(btnOK_, 0, Qt::AlignHCenter);
    layout->addWidget(sbarSerial_);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The label's mnemonic moves focus to the port combo.
    labelSerialPort_->setBuddy(cboxSerialPorts_);
    ui::MnemonicGroup keys;
    ui::AddMnemonic(labelSerialPort_, keys);
    ui::AddMnemonics({btnOK_}, keys);
}

bool SerialPortDialog::SerialDeviceActive() const
{
    return link_.SerialDeviceActive();
}

void SerialPortDialog::SetSerialDeviceActive(bool active)
{
    link_.SetSerialDeviceActive(active);
}

void SerialPortDialog::ShowStatus(const QString& text)
{
    sbarSerial_->showMessage(text);
}

void SerialPortDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Restoring a minimised dialog is not a new showing.
    if (event->spontaneous())
        return;
    // Each showing starts fresh: an earlier success or selection does not carry over.
    btnOK_->setEnabled(false);
    portOpened_ = false;
    link_.BaudRate = DEFAULT_SERIAL_BAUD;
    cboxSerialPorts_->clear();
    // The rate set on the link is looked up in the table; if it is not there, no button is
    // checked, and OK then uses 9600.
    const int item = ItemForBaud(link_.BaudRate);
    if (item >= 0)
        rgroupBaudRate_->button(item)->setChecked(true);
    ShowStatus(tr("Scanning COM Ports..."));
}

void SerialPortDialog::FinishSetup()
{
    LoadSerialPorts();
    ShowStatus(tr("Select a COM Port"));
}

void SerialPortDialog::LoadSerialPorts()
{
    cboxSerialPorts_->clear();
    for (const SerialPortInfo& port : link_.AvailablePorts()) {
        // A port ttyUSB0 described "USB Serial" shows "ttyUSB0 - USB Serial" and stores "ttyUSB0"
        // as its data; an empty description shows the name alone.
        const QString text =
            port.description.isEmpty() ? port.name : port.name + QStringLiteral(" - ") + port.description;
        cboxSerialPorts_->addItem(text, port.name);
    }
    // Nothing is chosen until the user picks a port, but the port opened
    // last time is offered.
    cboxSerialPorts_->setCurrentIndex(-1);
    if (offeredPort_.isEmpty())
        return;
    // findData compares stored names, so the offered name matches a listed entry whatever its
    // description says.
    const int listed = cboxSerialPorts_->findData(offeredPort_);
    if (listed >= 0)
        cboxSerialPorts_->setCurrentIndex(listed);
    else
        cboxSerialPorts_->setEditText(offeredPort_);
    // An offered port enables OK even when it is no longer listed, since it then stands as typed
    // text.
    btnOK_->setEnabled(true);
}

QString SerialPortDialog::TypedPort() const
{
    return cboxSerialPorts_->currentText().trimmed();
}

QString SerialPortDialog::ChosenPort() const
{
    const QString text = TypedPort();
    if (text.isEmpty())
        return {};
    // A listed entry reads "name - description"; its name is its data.
    const int listed = cboxSerialPorts_->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    // Example: a field reading "ttyUSB0 - USB Serial" exactly matches that entry and opens
    // "ttyUSB0", while an unlisted path is opened as typed.
    return listed >= 0 ? cboxSerialPorts_->itemData(listed).toString() : text;
}

void SerialPortDialog::ListCheck()
{
    if (cboxSerialPorts_->count() > 0 || !TypedPort().isEmpty()) {
        btnOK_->setEnabled(true);
        return;
    }
    // errorBox_ returns only once answered; closing with an empty list then leads done to request
    // a disconnect.
    errorBox_(this, tr("No COM PORTS were found!"));
    close();
}

bool SerialPortDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cboxSerialPorts_ && OpensDropDown(event)) {
        const bool empty = cboxSerialPorts_->count() == 0;
        ListCheck();
        // An empty list has nothing to drop down.
        return empty;
    }
    return QDialog::eventFilter(watched, event);
}

void SerialPortDialog::OnOK()
{
    link_.SelectPort(ChosenPort());
    link_.BaudRate = BaudForItem(rgroupBaudRate_->checkedId());
    // Framing is always 8 data bits, 1 stop bit, no parity; only port and baud are chosen.
    link_.DataBits = 8;
    link_.StopBits = 1;
    link_.Parity = SerialParity::None;
    QString error;
    if (!link_.ConfigurePort(&error)) {
        // The dialog stays open so another port can be chosen.
        errorBox_(this, error);
        return;
    }
    // Set before close so done sees the success and does not drop the connection.
    portOpened_ = true;
    const QString opened = ChosenPort();
    close();
    emit portOpened(opened);
    // The link is marked active after closing and emitting portOpened; the connect request comes
    // last.
    link_.SetSerialDeviceActive(true);
    emit rs232DeviceConnectRequested();
}

void SerialPortDialog::done(int result)
{
    QDialog::done(result);
    // A typed port that opened is a connection, listed ports or not.
    if (cboxSerialPorts_->count() == 0 && !portOpened_) {
        link_.SetSerialDeviceActive(false);
        emit disconnectDeviceRequested();
    }
}

}  // namespace qz
