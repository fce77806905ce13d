/*
 * Wraps one BoardModel and one PicBootloader and routes the PC's bytes to one of them. Framed
 * traffic goes to the model while the board runs its firmware, and bare reports go to the
 * bootloader while it is in the bootloader. Every outgoing item passes through Queue, which
 * applies the reply faults and a delay, and a single-shot timer then sends the queue front by
 * front through SendDue. Detach and AttachLater take the board off the bus and back on, and
 * generation_ lets late timers notice a restart in between.
 */
#include "sim/SimBoard.h"

#include "core/common/HexText.h"
#include "core/link/CommandCodes.h"

namespace qz {

namespace {

QString CodeText(std::uint8_t code, bool fromBoard)
{
    const std::string_view name = FramedCodeName(code, fromBoard);
    const QString hex = HexText(code, 2);
    return name.empty()
               ? hex
               : hex + QLatin1Char(' ') + QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

SimBoard::SimBoard(const SimConfig& config, QObject* parent)
    : QObject(parent), config_(config), model_(config), bootloader_(config.boot, config.faults)
{
    sendTimer_.setSingleShot(true);
    attachTimer_.setSingleShot(true);
    connect(&sendTimer_, &QTimer::timeout, this, &SimBoard::SendDue);
    // A board that prints text of its own between frames (a debug line, a
    // greeting): outputs are whole, so it never lands inside a frame.
    if (config_.faults.chatterMs > 0 && !config_.faults.chatter.isEmpty()) {
        connect(&chatterTimer_, &QTimer::timeout, this, [this] {
            if (attached_ && !inBootloader_)
                emit output({SimOutputKind::Garbage, config_.faults.chatter});
        });
        chatterTimer_.start(config_.faults.chatterMs);
    }
}

UsbIds SimBoard::CurrentUsbIds() const
{
    // The bootloader presents the fixed bootloader IDs, whatever identity is configured.
    return inBootloader_ ? UsbIds{BOOTLOADER_VID, BOOTLOADER_PID} : config_.identity.usbIds;
}

void SimBoard::Trace(const QString& line) const
{
    if (trace_)
        trace_(Name() + QLatin1Char(' ') + line);
}

bool SimBoard::Receive(const QByteArray& bytes)
{
    if (!attached_) {
        Trace(QStringLiteral("off the bus: %1 bytes ignored").arg(bytes.size()));
        return false;
    }
    return inBootloader_ ? ReceiveBootReport(bytes) : ReceiveFrames(bytes);
}

bool SimBoard::CountPacket()
{
    ++packets_;
    // Every frame and boot report counts, whether it is answered or not. The packet that reaches
    // unplugAtPacket is not handled, and its write reports failure.
    if (packets_ != config_.faults.unplugAtPacket)
        return false;
    Detach(QStringLiteral("unplugged at packet %1 (fault)").arg(packets_));
    return true;
}

bool SimBoard::ReceiveFrames(const QByteArray& bytes)
{
    const SimFrameReader::Result result = reader_.Feed(bytes);
    if (result.strayBytes > 0)
        Trace(QStringLiteral("skipped %1 stray bytes").arg(result.strayBytes));
    for (const ReceivedFrame& frame : result.frames) {
        // An earlier frame in the same chunk may have taken the board off the bus or into the
        // bootloader. The remaining frames are then discarded, though the write still counts as
        // delivered.
        if (!attached_ || inBootloader_)
            return true;  // the rest went to a board that has left the bus
        if (CountPacket())
            return false;
        if (Tracing())
            Trace(QStringLiteral("RX %1: %2").arg(CodeText(frame.command, false), HexBytes(frame.raw)));
        // An ignored code never reaches the model, so it changes no state and sends no reply.
        if (config_.faults.ignoredCodes.contains(frame.command)) {
            Trace(QStringLiteral("not answering %1 (fault)").arg(HexText(frame.command, 2)));
            continue;
        }
        BoardResponse response = model_.Handle(frame);
        for (const QString& note : response.notes)
            Trace(note);
        int extraDelayMs = 0;
        // StoreFaults runs only for script-word store frames. When it returns false, the replies,
        // their repeats and any bootloader event of this frame are all skipped.
        if (frame.command == CMD_STORE_SCRIPT_WORD && !StoreFaults(response.replies, extraDelayMs))
            continue;
        for (const QByteArray& reply : response.replies)
            Queue(SimOutputKind::Frame, reply, extraDelayMs);
        RepeatLater(frame.command, response.replies);
        if (response.event == BoardEvent::EnterBootloader) {
            // Entering the bootloader needs both a USB connection and a USB model. Otherwise the
            // request is only traced.
            if (onUsb_ && IsUsbModel(config_.model)) {
                Detach(QStringLiteral("restarting in its bootloader"));
                AttachLater(true, config_.faults.reattachDelayMs);
            } else {
                Trace(QStringLiteral("firmware update mode needs the USB bus; ignored"));
            }
        }
    }
    return true;
}

bool SimBoard::ReceiveBootReport(const QByteArray& bytes)
{
    if (CountPacket())
        return false;
    const SimFaults& f = config_.faults;
    // An empty report counts as command 0. Occurrences are counted per command to find the one
    // that unplugs the board.
    const auto command = static_cast<std::uint8_t>(bytes.isEmpty() ? 0 : bytes.at(0));
    const int occurrence = ++bootCommands_[command];
    if (f.bootUnplugAt > 0 && command == f.bootUnplugCommand && occurrence == f.bootUnplugAt) {
        // The cable pulled as this request goes out: the write fails.
        Detach(
            QStringLiteral("unplugged at bootloader request %1 #%2 (fault)").arg(HexText(command, 2)).arg(occurrence));
        return false;
    }
    if (Tracing())
        Trace(QStringLiteral("RX boot: %1").arg(HexBytes(bytes.left(6))));
    const BootResponse response = bootloader_.Handle(bytes);
    for (const QString& note : response.notes)
        Trace(note);
    // Slowness follows the bootloader's own request count, which includes requests it left
    // unanswered.
    const bool slow = f.bootSlowFrom > 0 && bootloader_.Requests() >= f.bootSlowFrom;
    if (response.reply)
        Queue(SimOutputKind::BootReport, *response.reply, slow ? f.bootSlowMs : 0);
    if (response.reset) {
        Detach(QStringLiteral("bootloader reset"));
        // After a bootloader reset, the board returns as its firmware and the model gets a system
        // reset.
        AttachLater(false, config_.faults.reattachDelayMs);
    }
    return true;
}

void SimBoard::RepeatLater(std::uint8_t command, const std::vector<QByteArray>& replies)
{
    for (const RepeatedReply& repeat : config_.faults.repeatedReplies) {
        // Several entries may match one code, and each schedules its own copy. A command that
        // produced no replies is never repeated.
        if (repeat.code != command || replies.empty())
            continue;
        // Only while the board stays as it is: a restart forgets what it owed.
        QTimer::singleShot(repeat.delayMs, this, [this, command, replies, generation = generation_] {
            if (!attached_ || inBootloader_ || generation != generation_)
                return;
            Trace(QStringLiteral("answering %1 again (fault)").arg(HexText(command, 2)));
            for (const QByteArray& reply : replies)
                Queue(SimOutputKind::Frame, reply);
        });
    }
}

bool SimBoard::StoreFaults(std::vector<QByteArray>& replies, int& extraDelayMs)
{
    const SimFaults& f = config_.faults;
    ++storedWords_;
    // Every store frame counts, including those whose answer is lost, so dropAck 3 loses exactly
    // the third.
    if (storedWords_ == f.dropAck) {
        Trace(QStringLiteral("answer to stored word %1 lost (fault)").arg(storedWords_));
        replies.clear();
        return false;
    }
    if (storedWords_ == f.lateAck) {
        Trace(QStringLiteral("answer to stored word %1 sent %2 ms late (fault)").arg(storedWords_).arg(f.lateAckMs));
        extraDelayMs = f.lateAckMs;
    }
    // This check runs after the late-answer one. If both hit the same word, the replies are
    // cleared anyway.
    if (storedWords_ == f.loseAtStore) {
        Trace(
            QStringLiteral("leaving the bus %1 ms after stored word %2 (fault)").arg(f.loseAfterMs).arg(storedWords_));
        // Until the timer fires, the board keeps answering other frames. An earlier detach turns
        // this one into a no-op.
        QTimer::singleShot(f.loseAfterMs, this, [this] {
            if (attached_)
                Detach(QStringLiteral("lost during a script store (fault)"));
        });
        replies.clear();
        return false;
    }
    return true;
}

void SimBoard::Queue(SimOutputKind kind, const QByteArray& bytes, int extraDelayMs)
{
    const SimFaults& f = config_.faults;
    ++replies_;
    // Replies are numbered across frames and boot reports, and a dropped reply still uses up its
    // number.
    if (replies_ == f.dropReply) {
        Trace(QStringLiteral("reply %1 dropped (fault)").arg(replies_));
        return;
    }
    int delay = f.replyLatencyMs + extraDelayMs;
    if (replies_ == f.delayReply) {
        delay += f.delayReplyMs;
        Trace(QStringLiteral("reply %1 delayed by %2 ms (fault)").arg(replies_).arg(f.delayReplyMs));
    }
    // Configured garbage goes out ahead of each frame with the full delay, and the frame follows
    // it at once.
    if (kind == SimOutputKind::Frame && !f.garbage.isEmpty()) {
        queue_.push_back({{SimOutputKind::Garbage, f.garbage}, delay});
        delay = 0;
    }
    queue_.push_back({{kind, bytes}, delay});
    // The timer starts only when idle, so each item's delay counts from when the previous item was
    // sent, not from when this one was queued.
    if (!sendTimer_.isActive())
        sendTimer_.start(queue_.front().delayMs);
}

void SimBoard::SendDue()
{
    if (queue_.empty())
        return;
    const SimOutput out = queue_.front().out;
    queue_.pop_front();
    if (Tracing()) {
        switch (out.kind) {
        case SimOutputKind::Frame:
            Trace(QStringLiteral("TX %1: %2")
                      .arg(CodeText(static_cast<std::uint8_t>(out.bytes.at(2)), true), HexBytes(out.bytes)));
            break;
        case SimOutputKind::Garbage: Trace(QStringLiteral("TX garbage: %1").arg(HexBytes(out.bytes))); break;
        case SimOutputKind::BootReport: Trace(QStringLiteral("TX boot: %1").arg(HexBytes(out.bytes))); break;
        }
    }
    // The next item is scheduled before emitting, so a slot that queues more output finds the
    // timer already running.
    if (!queue_.empty() && !sendTimer_.isActive())
        sendTimer_.start(queue_.front().delayMs);
    emit output(out);
}

void SimBoard::Detach(const QString& why)
{
    attached_ = false;
    // Pending output and the half-read frame buffer are discarded, so nothing from before the
    // detach is sent or parsed after reattaching.
    queue_.clear();
    sendTimer_.stop();
    attachTimer_.stop();
    reader_.Clear();
    Trace(QStringLiteral("left the bus: %1").arg(why));
    // detached is emitted from the event loop, not inside Detach, so a Receive in progress
    // finishes first.
    QMetaObject::invokeMethod(
        this, [this] { emit detached(); }, Qt::QueuedConnection);
}

void SimBoard::AttachLater(bool asBootloader, int delayMs)
{
    // Disconnecting first leaves only the latest attach target, so an earlier pending attach is
    // replaced rather than doubled.
    attachTimer_.disconnect();
    connect(&attachTimer_, &QTimer::timeout, this, [this, asBootloader] {
        attached_ = true;
        inBootloader_ = asBootloader;
        // A new generation makes repeats scheduled before the restart do nothing.
        ++generation_;
        if (!asBootloader)
            model_.SystemReset();
        Trace(asBootloader ? QStringLiteral("back on the bus as the bootloader")
                           : QStringLiteral("back on the bus as %1").arg(EffectiveBoardTypeText(config_)));
        emit attached();
    });
    attachTimer_.start(delayMs);
}

void SimBoard::Unplug()
{
    if (attached_)
        Detach(QStringLiteral("unplugged"));
}

void SimBoard::Plug()
{
    // Does nothing while attached or while a reattach is pending. Otherwise the board returns at
    // once as its firmware.
    if (attached_ || attachTimer_.isActive())
        return;
    AttachLater(false, 0);
}

}  // namespace qz
