#pragma once

// One simulated board as a transport sees it: bytes from the PC in, replies
// out on the event loop (never from inside Receive), in order, with the
// configured faults. A USB board can leave the bus and come back as its
// bootloader (0xEC) and back again (bootloader reset); attach and detach are
// announced on the event loop too, so a transport is never changed under a
// caller that is still writing.

#include "sim/BoardModel.h"
#include "sim/PicBootloader.h"
#include "sim/SimConfig.h"
#include "sim/SimFrameReader.h"
#include "sim/SimOutput.h"

#include <QObject>
#include <QTimer>

#include <deque>
#include <map>

namespace qz {

class SimBoard : public QObject {
    Q_OBJECT
public:
    explicit SimBoard(const SimConfig& config, QObject* parent = nullptr);

    const SimConfig& Config() const { return config_; }
    QString Name() const { return SimModelName(config_.model); }

    // Only a board on the (virtual) USB bus can restart into its bootloader.
    void SetOnUsb(bool onUsb) { onUsb_ = onUsb; }

    bool IsAttached() const { return attached_; }
    bool InBootloader() const { return inBootloader_; }
    // Bumped on every attach, so a transport can tell a stale handle.
    int Generation() const { return generation_; }
    // The identifiers the board enumerates with now: the model's, or the
    // bootloader's while it runs.
    UsbIds CurrentUsbIds() const;

    // Bytes from the PC: raw serial bytes, or the data of one HID output
    // report (report id removed). False when the board did not take them:
    // it is off the bus, or left it on this very packet (the unplug fault).
    bool Receive(const QByteArray& bytes);

    // Pull the board off the bus (it keeps its state) and plug it in again.
    void Unplug();
    void Plug();

    void SetTraceSink(TraceSink sink) { trace_ = std::move(sink); }

    BoardModel& Model() { return model_; }
    const BoardModel& Model() const { return model_; }
    const PicBootloader& Bootloader() const { return bootloader_; }

signals:
    void output(const qz::SimOutput& out);
    void attached();
    void detached();

private:
    bool ReceiveFrames(const QByteArray& bytes);
    bool ReceiveBootReport(const QByteArray& bytes);
    bool CountPacket();
    void RepeatLater(std::uint8_t command, const std::vector<QByteArray>& replies);
    // The store faults for a 0x23 frame's replies; false: they are not sent.
    bool StoreFaults(std::vector<QByteArray>& replies, int& extraDelayMs);
    void Queue(SimOutputKind kind, const QByteArray& bytes, int extraDelayMs = 0);
    void SendDue();
    void Detach(const QString& why);
    void AttachLater(bool asBootloader, int delayMs);
    void Trace(const QString& line) const;
    // Whether anyone reads the trace: lines that cost a hex dump of every
    // packet are only made then.
    bool Tracing() const { return static_cast<bool>(trace_); }

    struct Pending {
        SimOutput out;
        int delayMs = 0;
    };

    SimConfig config_;
    BoardModel model_;
    PicBootloader bootloader_;
    SimFrameReader reader_;
    TraceSink trace_;
    bool onUsb_ = false;
    bool attached_ = true;
    bool inBootloader_ = false;
    int generation_ = 1;
    int packets_ = 0;
    int replies_ = 0;
    std::map<std::uint8_t, int> bootCommands_;  // requests received per command
    int storedWords_ = 0;                       // 0x23 frames taken, for the store faults
    std::deque<Pending> queue_;
    QTimer sendTimer_;
    QTimer attachTimer_;
    QTimer chatterTimer_;
};

}  // namespace qz
