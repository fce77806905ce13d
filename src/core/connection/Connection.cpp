#include "core/connection/Connection.h"

#include "core/common/HexText.h"
#include "core/common/KnownDevices.h"
#include "core/common/LogFile.h"
#include "core/link/BoardLink.h"
#include "core/link/CommandCodes.h"
#include "core/link/HidLink.h"
#include "core/link/PacketParser.h"
#include "core/link/ReplyFlags.h"
#include "core/link/SerialLink.h"
#include "core/models/ModelTraits.h"

#include <utility>

namespace qz {

namespace {

const QString kSentConnectionRequest = QStringLiteral("Sent connection request");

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
                       QObject* parent)
    : QObject(parent)
    , status_(status)
    , flags_(flags)
    , known_(known)
    , parser_(parser)
    , handshakes_([this](ConnectionKind kind, int slot) { return MakeHandshake(kind, slot); })
{
    connect(&handshakes_, &HandshakeQueue::started, this, &Connection::OnHandshakeStarted);
    connect(&handshakes_, &HandshakeQueue::ended, this, &Connection::OnHandshakeEnded);
    timerInterval_.setInterval(timings_.pollInterval);
    connect(&timerInterval_, &QTimer::timeout, this, &Connection::OnPollTick);
    // A serial board's handshake ends with its identity known.
    connect(&status_, &DeviceStatus::serialConnectionReady, this,
            [this] { emit boardIdentified(status_.Fixture(), 0); });
}

void Connection::SetLinks(HidLink* hid, SerialLink* serial, BoardLink* board)
{
    hid_ = hid;
    serial_ = serial;
    board_ = board;
    if (hid_ != nullptr) {
        connect(hid_, &HidLink::slotDeviceUnplugged, this, &Connection::OnSlotDeviceUnplugged);
        connect(hid_, &HidLink::bootDevicePresenceChanged, this, &Connection::bootloaderPresenceChanged);
    }
}

void Connection::SetTimings(const ConnectionTimings& timings)
{
    timings_ = timings;
    timerInterval_.setInterval(timings_.pollInterval);
}

void Connection::Shutdown()
{
    appState_ = AppStateKind::Closing;
    timerInterval_.stop();
    handshakes_.CancelAll();
    emit shuttingDown();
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
    emit repliesInterpreted();
}

void Connection::OnBootPacketRx(int count)
{
    if (bootHandler_)
        bootHandler_(count);
}

void Connection::OnHIDDeviceConnect(int slot)
{
    emit handshakeRequested(ConnectionKind::USB, slot);
    if (slot <= 0 || slot > MAX_HID_SLOTS || hid_ == nullptr || hid_->HidDevices(slot) == nullptr)
        return;
    timerInterval_.stop();
    handshakes_.Request(ConnectionKind::USB, slot);
}

void Connection::OnRS232DeviceConnect(SerialPortChoice choice)
{
    if (choice != SerialPortChoice::Confirmed)
        return;
    emit handshakeRequested(ConnectionKind::Serial, 0);
    // The port chosen now replaces whatever the serial link talked to before.
    handshakes_.End([](ConnectionKind kind, int) { return kind == ConnectionKind::Serial; },
                    tr("Another serial port was chosen."));
    handshakes_.Request(ConnectionKind::Serial, 0);
}

HandshakeChannel Connection::UsbChannel(int slot) const
{
    HandshakeChannel channel;
    channel.kind = ConnectionKind::USB;
    channel.slot = slot;
    channel.name = QString::fromLatin1(THIDStrArray[static_cast<std::size_t>(slot)]);
    // Bound to the device present now: another board taking the slot is not this one.
    const QString path = hid_->HidDevices(slot)->Info().path;
    const auto holds = [hid = hid_, slot, path] {
        const HidDevice* device = hid->HidDevices(slot);
        return device != nullptr && device->Info().path == path;
    };
    channel.send = [holds, board = board_, slot](std::uint8_t code) {
        return holds() && board->SendToSlot(slot, code, {0});
    };
    channel.gone = [holds, name = channel.name] {
        return holds() ? QString() : tr("%1 was unplugged during the connection handshake.").arg(name);
    };
    return channel;
}

HandshakeChannel Connection::SerialChannel() const
{
    HandshakeChannel channel;
    channel.kind = ConnectionKind::Serial;
    channel.name = serial_->PortText.isEmpty() ? serial_->PortName : serial_->PortText;
    channel.send = [board = board_](std::uint8_t code) { return board->SendSerial(code, {0}); };
    channel.gone = [serial = serial_, name = channel.name] {
        return serial->SerialDeviceActive() ? QString() : tr("The serial port %1 is not open.").arg(name);
    };
    return channel;
}

Handshake* Connection::MakeHandshake(ConnectionKind kind, int slot)
{
    if (board_ == nullptr || appState_ == AppStateKind::Closing)
        return nullptr;
    HandshakeBounds bounds;
    bounds.attempts = timings_.attempts;
    HandshakeChannel channel;
    if (kind == ConnectionKind::USB) {
        if (hid_ == nullptr || hid_->HidDevices(slot) == nullptr)
            return nullptr;
        channel = UsbChannel(slot);
        bounds.attempt = timings_.usbAttempt;
    } else {
        if (serial_ == nullptr)
            return nullptr;
        channel = SerialChannel();
        bounds.attempt = timings_.serialAttempt;
    }
    auto* handshake = new Handshake(std::move(channel), flags_, bounds, &handshakes_);
    connect(this, &Connection::repliesInterpreted, handshake, &Operation::Wake);
    return handshake;
}

void Connection::OnHandshakeStarted(Handshake* handshake)
{
    // The identity that arrives belongs to this slot (API levels are kept per slot).
    if (handshake->Channel().kind == ConnectionKind::USB)
        status_.SetCurrentHIDIndex(static_cast<std::uint8_t>(handshake->Channel().slot));
    ShowStatus(kSentConnectionRequest, StatusPanel::Main);
    Log(kSentConnectionRequest);
}

void Connection::OnHandshakeEnded(Handshake* handshake, const OperationResult& result)
{
    if (appState_ == AppStateKind::Closing)
        return;
    const HandshakeChannel& channel = handshake->Channel();
    // The board may have left between the last reply and this turn.
    const QString gone = result.Succeeded() ? channel.gone() : QString();
    if (result.Succeeded() && gone.isEmpty()) {
        TakeIntoService(*handshake);
    } else if (!gone.isEmpty()) {
        Log(QStringLiteral("Connection handshake with %1 ended: %2").arg(channel.name, gone));
        emit handshakeFailed(channel.kind, channel.slot, gone);
    } else if (!result.Cancelled()) {
        Log(QStringLiteral("Connection handshake with %1 ended: %2").arg(channel.name, result.message));
        // Stopped from outside, the reason was shown where it happened (the
        // unplug, the lost port); it must not be covered by another text.
        if (!handshake->Stopped())
            ShowStatus(result.message, StatusPanel::Main);
        emit handshakeFailed(channel.kind, channel.slot, result.message);
    }
}

void Connection::TakeIntoService(const Handshake& handshake)
{
    const HandshakeChannel& channel = handshake.Channel();
    const FixtureType type = handshake.BoardType();
    // A stray reply during the handshake cannot have left another model here.
    if (status_.Fixture() != type)
        status_.SetFixtureType(type, ModelTraits::Of(type).statusRules);
    if (channel.kind == ConnectionKind::Serial) {
        status_.SetFixtureConnected(true);  // opens the serial model's windows
        ShowStatus(tr("Connection complete"), StatusPanel::Main);
        emit boardInService(type, 0);
        return;
    }
    const int slot = channel.slot;
    if (const HidDevice* device = hid_->HidDevices(slot)) {
        const HidDeviceInfo info = device->Info();
        known_.SetInitDone(info.vendorId, info.productId, true);
    }
    status_.SetCurrentHIDIndex(static_cast<std::uint8_t>(slot));
    emit boardIdentified(type, slot);
    hid_->SetConnectedSlot(slot);
    status_.SetFixtureConnected(true);
    ShowStatus(tr("Connection complete"), StatusPanel::Main);
    emit boardInService(type, slot);
}

void Connection::ExpectIdentityReread()
{
    rereadNext_ = HandshakeRequest::GetSerialNumber;
    rereadStep_.start();
}

bool Connection::RereadIdentity(HandshakeRequest request, FixtureType type, ConnectionKind kind)
{
    // Each step within a serial attempt's bound of the one before; a
    // board-type reply long after "Test" chains nothing.
    const bool expected = rereadNext_ == request && rereadStep_.isValid() &&
                          rereadStep_.elapsed() < timings_.serialAttempt.count() && status_.FixtureConnected() &&
                          type == status_.Fixture();
    if (!expected)
        return false;
    switch (request) {
    case HandshakeRequest::GetSerialNumber: rereadNext_ = HandshakeRequest::GetFirmwareVer; break;
    case HandshakeRequest::GetFirmwareVer: rereadNext_ = HandshakeRequest::GetAPILevel; break;
    case HandshakeRequest::GetAPILevel: rereadNext_ = HandshakeRequest::GetDeviceStatus; break;
    case HandshakeRequest::GetDeviceStatus: rereadNext_.reset(); break;
    }
    rereadStep_.start();
    const std::uint8_t code = RequestCode(request);
    if (kind == ConnectionKind::Serial)
        board_->SendSerial(code, {0});
    else
        board_->SendToSlot(Ord(type), code, {0});
    return true;
}

void Connection::OnHandshakeRequest(HandshakeRequest request, FixtureType type, ConnectionKind kind)
{
    if (type == FixtureType::None || board_ == nullptr)
        return;
    if (Handshake* handshake = handshakes_.Running(); handshake != nullptr && handshake->OnFollowUp(request, type))
        return;
    // "Test" asked the board in service for its type: its replies chain the
    // identity requests again, as they did in the handshake.
    if (handshakes_.Running() == nullptr && RereadIdentity(request, type, kind))
        return;
    // A late or repeated reply: the board's identity was read by its own
    // handshake, and another board must not receive this one's requests.
    Log(QStringLiteral("Request %1 not sent: no handshake is waiting for it").arg(HexText(RequestCode(request), 2)));
}

void Connection::OnBootLoader()
{
    // Once per arrival: a poll tick queued before an upgrade took the
    // bootloader into service must not announce it again.
    if (hid_ == nullptr || hid_->BootDevice() == nullptr || known_.At(0).InitDone)
        return;
    HidSlotInfo boot = known_.At(0);
    boot.InitDone = true;
    known_.UpdateKnownDevice(boot);
    AddConsoleLine(QStringLiteral("Bootloader Started"));
    hid_->SetBootloaderMode(true);
    emit bootloaderStarted();
    // The tick that finds the bootloader in service says so now.
    EnableConnectionPoll();
}

void Connection::OnPollTick()
{
    if (hid_ == nullptr)
        return;
    if (hid_->BootDevice() != nullptr) {
        if (known_.At(0).InitDone) {
            status_.SetMainText(MainTextFirmwareUpgrade());
            timerInterval_.stop();
            return;
        }
        QMetaObject::invokeMethod(this, &Connection::OnBootLoader, Qt::QueuedConnection);
    }
    for (int slot = 1; slot <= MAX_HID_SLOTS; ++slot) {
        if (hid_->HidDevices(slot) == nullptr)
            continue;
        const int position = known_.HidListIndex[static_cast<std::size_t>(slot)];
        const bool inService = position >= 0 && known_.At(position).InitDone;
        // Its handshake would make it the board in service under the job.
        if (!inService && BoardJobRunning() && status_.FixtureConnected()) {
            if (!std::exchange(connectAfterJobs_, true))
                Log(QStringLiteral("%1 is connected when the running job ends")
                        .arg(QString::fromLatin1(THIDStrArray[static_cast<std::size_t>(slot)])));
            continue;
        }
        // A running handshake keeps the slot its replies are stored for.
        if (!HandshakeRunning())
            status_.SetCurrentHIDIndex(static_cast<std::uint8_t>(slot));
        if (!inService) {
            QMetaObject::invokeMethod(
                this, [this, slot] { OnHIDDeviceConnect(slot); }, Qt::QueuedConnection);
            continue;
        }
        emit boardIdentified(static_cast<FixtureType>(slot), slot);
        timerInterval_.stop();
        hid_->SetConnectedSlot(slot);
    }
}

void Connection::BoardJobStarted(Operation* job)
{
    boardJobs_.append(job);
    connect(job, &Operation::finished, this, [this, job] { BoardJobEnded(job); });
    connect(job, &QObject::destroyed, this, [this, job] { BoardJobEnded(job); });
}

void Connection::BoardJobEnded(const QObject* job)
{
    boardJobs_.removeIf([job](const QPointer<Operation>& running) { return running.isNull() || running == job; });
    if (!boardJobs_.isEmpty() || !std::exchange(connectAfterJobs_, false))
        return;
    EnableConnectionPoll();
}

void Connection::OnSlotDeviceUnplugged(int slot, const QString& name)
{
    handshakes_.End([slot](ConnectionKind kind, int s) { return kind == ConnectionKind::USB && s == slot; },
                    tr("%1 was unplugged during the connection handshake.").arg(name));
}

void Connection::DisconnectDevice()
{
    status_.SetFixtureType(FixtureType::None);
    status_.SetFixtureConnected(false);
    emit noBoard(tr("Version: ") + version_);
}

void Connection::OnSerialPortLost(const QString& message)
{
    ShowStatus(message, StatusPanel::Main);
    if (serial_ != nullptr)
        serial_->SetSerialDeviceActive(false);
    // A handshake on that port ends now, with this reason.
    handshakes_.End([](ConnectionKind kind, int) { return kind == ConnectionKind::Serial; }, message);
    const bool serialBoard = status_.Kind() == ConnectionKind::Serial;
    // A serial board's windows close here, and closing its panel disconnects.
    emit boardLost(serialBoard ? status_.Fixture() : FixtureType::None, message);
    // Without a panel, disconnect here.
    if (serialBoard && status_.Fixture() != FixtureType::None)
        DisconnectDevice();
}

// ---- HidLinkHost ----------------------------------------------------------------

void Connection::ShowStatus(const QString& text, StatusPanel panel)
{
    emit statusText(text, panel);
}

void Connection::SetStatusBarTwoPanels(bool twoPanels)
{
    emit statusBarPanelsChanged(twoPanels);
}

void Connection::EnableConnectionPoll()
{
    if (appState_ == AppStateKind::Closing)
        return;
    timerInterval_.start();
    // A board that just appeared is handshaken now, not at the next tick.
    if (tickQueued_)
        return;
    tickQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            tickQueued_ = false;
            if (timerInterval_.isActive())
                OnPollTick();
        },
        Qt::QueuedConnection);
}

void Connection::ClearHandshakeFlags()
{
    // Another board leaving does not undo what this handshake has received.
    if (const Handshake* handshake = handshakes_.Running();
        handshake != nullptr && handshake->Channel().gone().isEmpty())
        return;
    flags_.ClearOnUnplug();
}

void Connection::SlotBoardLeft(int slot, const QString& name)
{
    emit boardLost(static_cast<FixtureType>(slot), tr("%1 unplugged").arg(name));
}

void Connection::BootloaderLeft()
{
    emit bootloaderLeft();
    // The bootloader has left: the upgrade is over, whether or not the
    // board comes back. Its own handshake will say "Connected" when it does.
    if (status_.MainText() == MainTextFirmwareUpgrade())
        status_.SetMainText(MainTextNoDevice());
}

// ---- ReplySink -----------------------------------------------------------------------

void Connection::AddConsoleLine(const QString& text)
{
    emit consoleLine(text);
}

void Connection::StopConnectionPoll()
{
    // A stray board-type reply must not stop the poll that finds the next board.
    if (HandshakeRunning())
        timerInterval_.stop();
}

bool Connection::AcceptBoardType(FixtureType type)
{
    if (const Handshake* handshake = handshakes_.Running()) {
        // Unrecognised texts are shown as such; the handshake then fails by its bound.
        if (type == FixtureType::None || handshake->Expects(type))
            return true;
        Log(QStringLiteral("Board type %1 ignored: the handshake with %2 is running")
                .arg(BoardTypeText(type), handshake->Channel().name));
        return false;
    }
    // A late or repeated reply must not turn the board in service into another.
    if (status_.FixtureConnected() && type != status_.Fixture()) {
        Log(QStringLiteral("Board type reply ignored: %1 is in service").arg(BoardTypeText(status_.Fixture())));
        return false;
    }
    return true;
}

void Connection::PostRequest(HandshakeRequest request, FixtureType type, ConnectionKind kind)
{
    // The handshake takes it now (a deadline due meanwhile sees the progress)
    // and sends the request on the next turn, as a posted message would.
    OnHandshakeRequest(request, type, kind);
}

void Connection::AddScriptWord32(std::uint32_t word)
{
    if (windowSink_ != nullptr)
        windowSink_->AddScriptWord32(word);
}

void Connection::AddScriptWord40(FixtureType type, const Uint40& word)
{
    if (windowSink_ != nullptr)
        windowSink_->AddScriptWord40(type, word);
}

void Connection::AddScriptWord64(FixtureType type, std::uint64_t word)
{
    if (windowSink_ != nullptr)
        windowSink_->AddScriptWord64(type, word);
}

void Connection::UpdateLEDDisplay(FixtureType type, const LedState& led)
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
