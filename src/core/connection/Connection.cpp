#include "connection/Connection.h"

#include "common/LogFile.h"
#include "connection/ConnectionHost.h"
#include "connection/ReplyFlags.h"
#include "link/BoardLink.h"
#include "link/CommandCodes.h"
#include "link/HidLink.h"
#include "link/KnownDevices.h"
#include "link/PacketParser.h"
#include "link/SerialLink.h"

#include <QPointer>

namespace qz {

namespace {

const QString kSentConnectionRequest = QStringLiteral("Sent connection request");
const QString kUnableToConnect = QStringLiteral("Unable to connect to device!");
const QString kNoDevice = QStringLiteral("No Device is connected");
const QString kDeviceDisconnected = QStringLiteral("Device was disconnected, please reconnect!");

std::uint8_t RequestCode(HandshakeRequest request)
{
    switch (request) {
    case HandshakeRequest::GetSerialNumber: return CMD_GET_SERIAL_NUMBER;
    case HandshakeRequest::GetFirmwareVer: return CMD_GET_FIRMWARE_VERSION;
    case HandshakeRequest::GetAPILevel: return CMD_GET_API_LEVELS;
    case HandshakeRequest::GetDeviceStatus: return CMD_GET_DEVICE_STATUS;
    }
    return 0;
}

}  // namespace

Connection::Connection(DeviceStatus& status, ReplyFlags& flags, KnownDevices& known, PacketParser& parser,
                       ConnectionHost& host, QObject* parent)
    : QObject(parent), status_(status), flags_(flags), known_(known), parser_(parser), host_(host)
{
    timerInterval_.setInterval(timings_.pollInterval);
    connect(&timerInterval_, &QTimer::timeout, this, &Connection::OnPollTick);
    timerTimeOut_.setSingleShot(true);
    connect(&timerTimeOut_, &QTimer::timeout, this, [this] { timerTimeOutExpired_ = true; });
    // A serial board's handshake ends by opening its panel and editor.
    connect(&status_, &DeviceStatus::serialConnectionReady, this,
            [this] { host_.OpenModelWindows(0, status_.FixtureType()); });
}

void Connection::SetLinks(HidLink* hid, SerialLink* serial, BoardLink* board)
{
    hid_ = hid;
    serial_ = serial;
    board_ = board;
}

void Connection::SetTimings(const ConnectionTimings& timings)
{
    timings_ = timings;
    timerInterval_.setInterval(timings_.pollInterval);
}

void Connection::Shutdown()
{
    appState_ = AppStateKind::Closing;
    timerTimeOutExpired_ = true;
    timerInterval_.stop();
    emit shuttingDown();
}

void Connection::InitTimerTimeout(std::chrono::milliseconds interval)
{
    timerTimeOutExpired_ = false;
    timerTimeOut_.start(interval);
}

void Connection::StopTimerTimeout()
{
    timerTimeOut_.stop();
}

void Connection::Log(const QString& line)
{
    if (log_ != nullptr)
        log_->WriteLine(line);
}

// ---- message handlers ---------------------------------------------------------

void Connection::OnPacketRx(int count)
{
    parser_.ProcessQ(count);
}

void Connection::OnBootPacketRx(int count)
{
    if (bootHandler_)
        bootHandler_(count);
}

void Connection::ClearFourFlags()
{
    flags_.BoardTypeReceived = false;
    flags_.SerialNumberReceived = false;
    flags_.APILevelReceived = false;
    flags_.DeviceStatusReceived = false;
}

bool Connection::RunHandshake(const std::function<bool()>& send, std::chrono::milliseconds perAttempt,
                              const std::function<bool()>& abandon)
{
    QPointer<Connection> self(this);
    int failed = 0;
    while (true) {
        send();
        InitTimerTimeout(perAttempt);
        Waiter waiter;
        connect(this, &Connection::shuttingDown, &waiter, &Waiter::Cancel);
        const WaitResult result =
            waiter.WaitUntil([this] { return flags_.HandshakeComplete() || timerTimeOutExpired_; }, perAttempt * 2);
        if (self == nullptr || result == WaitResult::Cancelled)
            return false;
        if (flags_.HandshakeComplete())
            return true;
        ++failed;
        if (failed >= timings_.attempts || abandon())
            return false;
    }
}

void Connection::OnHIDDeviceConnect(int slot)
{
    if (debugWindowAvailable_)
        host_.ShowCommandWindow();
    if (slot <= 0 || slot > MAX_HID_SLOTS || hid_ == nullptr || hid_->HidDevices(slot) == nullptr)
        return;
    timerInterval_.stop();
    SbarInfoMsg(kSentConnectionRequest, -1);
    Log(kSentConnectionRequest);
    ClearFourFlags();

    const auto send = [this, slot] { return board_->SendToSlot(slot, CMD_CONNECTION_REQUEST, {0}); };
    // A board that leaves during the handshake does not come back by retrying.
    const auto gone = [this, slot] { return hid_->HidDevices(slot) == nullptr || appState_ == AppStateKind::Closing; };
    const bool answered = RunHandshake(send, timings_.usbAttempt, gone);
    if (appState_ == AppStateKind::Closing)
        return;

    if (!answered) {
        SbarInfoMsg(kUnableToConnect, -1);
        StopTimerTimeout();
        return;
    }
    HidDevice* device = hid_->HidDevices(slot);
    if (device != nullptr) {
        const HidDeviceInfo info = device->Info();
        known_.SetInitDone(info.vendorId, info.productId, true);
    }
    timerInterval_.start();
    Waiter waiter;
    connect(this, &Connection::shuttingDown, &waiter, &Waiter::Cancel);
    const WaitResult panel = waiter.WaitUntil([this] { return hid_->ConnectedSlot() != 0; }, timings_.panelWait);
    if (panel != WaitResult::Done) {
        if (panel == WaitResult::TimedOut)
            AddConsoleLine(QStringLiteral("The board's panel did not open within %1 ms; connection abandoned")
                               .arg(timings_.panelWait.count()));
        StopTimerTimeout();
        return;
    }
    status_.SetFixtureConnected(true);
    SbarInfoMsg(QStringLiteral("Connection complete"), -1);
    StopTimerTimeout();
}

void Connection::OnRS232DeviceConnect(int /*wParam*/, int lParam)
{
    if (lParam == 0)
        return;
    if (debugWindowAvailable_)
        host_.ShowCommandWindow();
    SbarInfoMsg(kSentConnectionRequest, -1);
    Log(kSentConnectionRequest);
    ClearFourFlags();

    const auto send = [this] { return board_->SendSerial(CMD_CONNECTION_REQUEST, {0}); };
    const auto closing = [this] { return appState_ == AppStateKind::Closing; };
    const bool answered = RunHandshake(send, timings_.serialAttempt, closing);
    StopTimerTimeout();
    if (appState_ == AppStateKind::Closing)
        return;
    if (answered)
        status_.SetFixtureConnected(true);
    else
        SbarInfoMsg(kUnableToConnect, -1);
}

void Connection::OnHandshakeRequest(HandshakeRequest request, TFixtureType type, ConnectionKind kind)
{
    if (type == TFixtureType::ftyNONE || board_ == nullptr)
        return;
    switch (request) {
    case HandshakeRequest::GetSerialNumber: flags_.SerialNumberReceived = false; break;
    case HandshakeRequest::GetFirmwareVer: flags_.FirmwareVerReceived = false; break;
    case HandshakeRequest::GetAPILevel: flags_.APILevelReceived = false; break;
    case HandshakeRequest::GetDeviceStatus:
        if (kind != ConnectionKind::Serial && type == TFixtureType::ftyQuarn2)
            flags_.DeviceStatusReceived = false;
        break;
    }
    if (kind == ConnectionKind::Serial)
        board_->SendSerial(RequestCode(request), {0});
    else
        board_->SendToSlot(Ord(type), RequestCode(request), {0});
}

void Connection::OnBootLoader()
{
    // Once per arrival: a poll tick queued before an upgrade took the
    // bootloader into service must not announce it again.
    if (hid_ == nullptr || hid_->BootDevice() == nullptr || known_.At(0).InitDone)
        return;
    THIDInfo boot = known_.At(0);
    boot.InitDone = true;
    known_.UpdateKnownDevice(boot);
    AddConsoleLine(QStringLiteral("Bootloader Started"));
    hid_->SetBootloaderMode(true);
    host_.ShowUpgradeWindow();
}

void Connection::OnPollTick()
{
    if (hid_ == nullptr)
        return;
    if (hid_->BootDevice() != nullptr) {
        if (known_.At(0).InitDone) {
            status_.SetMainText(MAIN_TEXT_FIRMWARE_UPGRADE);
            timerInterval_.stop();
            return;
        }
        QMetaObject::invokeMethod(this, &Connection::OnBootLoader, Qt::QueuedConnection);
    }
    for (int slot = 1; slot <= MAX_HID_SLOTS; ++slot) {
        if (hid_->HidDevices(slot) == nullptr)
            continue;
        status_.SetCurrentHIDIndex(static_cast<std::uint8_t>(slot));
        const int position = known_.HidListIndex[static_cast<std::size_t>(slot)];
        if (position < 0 || !known_.At(position).InitDone) {
            QMetaObject::invokeMethod(
                this, [this, slot] { OnHIDDeviceConnect(slot); }, Qt::QueuedConnection);
            continue;
        }
        host_.OpenModelWindows(slot, static_cast<TFixtureType>(slot));
        timerInterval_.stop();
        hid_->SetConnectedSlot(slot);
    }
}

void Connection::DisconnectDevice()
{
    status_.SetFixtureType(TFixtureType::ftyNONE);
    status_.SetFixtureConnected(false);
    host_.ShowNoBoard(QStringLiteral("Version: ") + version_);
}

void Connection::OnSerialPortLost(const QString& message)
{
    SbarInfoMsg(message, -1);
    if (serial_ != nullptr)
        serial_->SetSerialDeviceActive(false);
    if (status_.Kind() != ConnectionKind::Serial)
        return;
    // Closing the panel disconnects; without a panel, disconnect here.
    host_.CloseSlotWindows(Ord(status_.FixtureType()));
    if (status_.FixtureType() != TFixtureType::ftyNONE)
        DisconnectDevice();
}

// ---- menus ------------------------------------------------------------------------

UserNotice Connection::ApiLevelMenu() const
{
    if (status_.FixtureType() == TFixtureType::ftyNONE)
        return {UserNotice::Kind::Error, kNoDevice};
    return {UserNotice::Kind::Information, status_.FW_APIStr()};
}

UserNotice Connection::FactoryResetMenu()
{
    const TFixtureType type = status_.FixtureType();
    if (type == TFixtureType::ftyNONE)
        return {UserNotice::Kind::Error, kNoDevice};
    if (Ord(type) > MaxHidFixtureType) {
        board_->SendSerial(CMD_FACTORY_RESET, {0});
        return {};
    }
    const int slot = status_.CurrentHIDIndex();
    if (hid_->HidDevices(slot) == nullptr)
        return {UserNotice::Kind::Error, kDeviceDisconnected};
    board_->SendToSlot(slot, CMD_FACTORY_RESET, {0});
    return {};
}

UserNotice Connection::FirmwareUpgradeMenu(const std::function<bool(const QString&)>& confirm)
{
    const TFixtureType type = status_.FixtureType();
    if (type == TFixtureType::ftyNONE)
        return {UserNotice::Kind::Error, QStringLiteral("No Device is connecete")};
    if (Ord(type) > MaxHidFixtureType)
        return {UserNotice::Kind::Error, QStringLiteral("Firmware upgrade of RS232 devices is not allowed!")};
    if (!confirm(QStringLiteral("This will place the Device Controller in the Firmware Update mode")))
        return {};
    const int slot = status_.CurrentHIDIndex();
    if (hid_->HidDevices(slot) == nullptr)
        return {UserNotice::Kind::Error, kDeviceDisconnected};
    board_->SendToSlot(slot, CMD_ENTER_FIRMWARE_UPDATE, {0});
    return {};
}

void Connection::TestMenu()
{
    board_->SendSerial(CMD_CONNECTION_REQUEST, {0});
    AddConsoleLine(QStringLiteral("BoardID"));
}

// ---- HidLinkHost ----------------------------------------------------------------

void Connection::SbarInfoMsg(const QString& text, int panel)
{
    host_.SbarInfoMsg(text, panel);
}

void Connection::SetStatusBarTwoPanels(bool twoPanels)
{
    host_.SetStatusBarTwoPanels(twoPanels);
}

void Connection::EnableConnectionPoll()
{
    if (appState_ != AppStateKind::Closing)
        timerInterval_.start();
}

void Connection::ClearHandshakeFlags()
{
    flags_.ClearOnUnplug();
}

void Connection::CloseSlotWindows(int slot)
{
    host_.CloseSlotWindows(slot);
}

void Connection::CloseUpgradeWindow()
{
    host_.CloseUpgradeWindow();
    // The bootloader has left: the upgrade is over, whether or not the
    // board comes back. Its own handshake will say "Connected" when it does.
    if (status_.MainText() == MAIN_TEXT_FIRMWARE_UPGRADE)
        status_.SetMainText(MAIN_TEXT_NO_DEVICE);
}

// ---- ReplySink -----------------------------------------------------------------------

void Connection::AddConsoleLine(const QString& text)
{
    host_.AddConsoleLine(text);
}

void Connection::StopConnectionPoll()
{
    timerInterval_.stop();
}

void Connection::PostRequest(HandshakeRequest request, TFixtureType type, ConnectionKind kind)
{
    QMetaObject::invokeMethod(
        this, [this, request, type, kind] { OnHandshakeRequest(request, type, kind); }, Qt::QueuedConnection);
}

void Connection::AddScriptWord32(std::uint32_t word)
{
    if (windowSink_ != nullptr)
        windowSink_->AddScriptWord32(word);
}

void Connection::AddScriptWord40(TFixtureType type, const Uint40& word)
{
    if (windowSink_ != nullptr)
        windowSink_->AddScriptWord40(type, word);
}

void Connection::AddScriptWord64(TFixtureType type, std::uint64_t word)
{
    if (windowSink_ != nullptr)
        windowSink_->AddScriptWord64(type, word);
}

void Connection::UpdateLEDDisplay(TFixtureType type, const TLED_Data& led)
{
    if (windowSink_ != nullptr)
        windowSink_->UpdateLEDDisplay(type, led);
}

void Connection::DisplayLPStatus()
{
    if (windowSink_ != nullptr)
        windowSink_->DisplayLPStatus();
}

void Connection::DisplayScript()
{
    if (windowSink_ != nullptr)
        windowSink_->DisplayScript();
}

}  // namespace qz
