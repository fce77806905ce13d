#pragma once

// Handshakes run one board at a time: a request for a board queues behind
// the running handshake (a board already running or queued is not queued
// twice), and the next one starts once the last one's end has been handled.

#include "core/common/DeviceStatus.h"
#include "core/common/Operation.h"

#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>

namespace qz {

class Handshake;

class HandshakeQueue : public QObject {
    Q_OBJECT
public:
    // Makes the handshake for a board (USB slot, or serial with slot 0) as a
    // child of the queue, or nothing when the board is no longer there.
    using Factory = std::function<Handshake*(ConnectionKind kind, int slot)>;
    using Match = std::function<bool(ConnectionKind kind, int slot)>;

    explicit HandshakeQueue(Factory factory, QObject* parent = nullptr);

    void Request(ConnectionKind kind, int slot);
    // Aborts the running handshake with `reason` when it matches and drops
    // the queued ones that match.
    void End(const Match& matches, const QString& reason);
    // Cancels the running handshake and forgets the queued ones.
    void CancelAll();

    // The running handshake, if any.
    Handshake* Running() const;
    // A handshake is running, its end is not handled yet, or one is queued.
    bool Busy() const { return current_ != nullptr || !pending_.empty(); }

signals:
    void started(qz::Handshake* handshake);
    // The handshake's announced end; it is deleted afterwards.
    void ended(qz::Handshake* handshake, const qz::OperationResult& result);

private:
    struct Pending {
        ConnectionKind kind;
        int slot;
    };

    void StartNext();
    void OnFinished(Handshake* handshake, const OperationResult& result);

    Factory factory_;
    QPointer<Handshake> current_;
    std::deque<Pending> pending_;
    bool closed_ = false;
};

}  // namespace qz
