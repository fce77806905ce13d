/*
 * Runs one handshake at a time. Request queues a board unless it is already running or queued,
 * StartNext builds each handshake through the factory and starts it only while none is current,
 * and OnFinished clears the current one, announces its end and starts the next. End and CancelAll
 * remove work. After CancelAll the queue stays closed, so later requests and ends are dropped
 * silently.
 */
#include "core/connection/HandshakeQueue.h"

#include "core/connection/Handshake.h"

#include <algorithm>

namespace qz {

HandshakeQueue::HandshakeQueue(Factory factory, QObject* parent) : QObject(parent), factory_(std::move(factory)) {}

Handshake* HandshakeQueue::Running() const
{
    // Null also once the handshake has finished but before OnFinished has handled its end, so Busy
    // can be true while Running is null.
    return current_ != nullptr && current_->IsRunning() ? current_.data() : nullptr;
}

void HandshakeQueue::Request(ConnectionKind kind, int slot)
{
    if (closed_)
        return;
    if (const Handshake* running = Running();
        running != nullptr && running->Channel().kind == kind && running->Channel().slot == slot)
        return;
    if (std::any_of(pending_.begin(), pending_.end(),
                    [kind, slot](const Pending& p) { return p.kind == kind && p.slot == slot; }))
        return;
    pending_.push_back({kind, slot});
    StartNext();
}

void HandshakeQueue::End(const Match& matches, const QString& reason)
{
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [&matches](const Pending& p) { return matches(p.kind, p.slot); }),
                   pending_.end());
    if (Handshake* running = Running(); running != nullptr && matches(running->Channel().kind, running->Channel().slot))
        running->Abort(reason);
}

void HandshakeQueue::CancelAll()
{
    closed_ = true;
    pending_.clear();
    if (Handshake* running = Running())
        running->Cancel();
    // Its end is not handled any more: nothing is busy from here on.
    current_ = nullptr;
}

void HandshakeQueue::StartNext()
{
    // The loop lets a factory that returns null for a board that has left move straight on to the
    // next queued board.
    while (current_ == nullptr && !pending_.empty() && !closed_) {
        const Pending next = pending_.front();
        pending_.pop_front();
        Handshake* handshake = factory_(next.kind, next.slot);
        if (handshake == nullptr)
            continue;  // gone while it waited for its turn
        current_ = handshake;
        connect(handshake, &Operation::finished, this,
                [this, handshake](const OperationResult& result) { OnFinished(handshake, result); });
        emit started(handshake);
        handshake->Start();
    }
}

void HandshakeQueue::OnFinished(Handshake* handshake, const OperationResult& result)
{
    if (current_ == handshake)
        current_ = nullptr;
    // deleteLater keeps the object alive while the ended receivers run, since deletion waits for
    // the event loop.
    handshake->deleteLater();
    // A closed queue still deletes finished handshakes but announces nothing and starts nothing.
    if (closed_)
        return;
    emit ended(handshake, result);
    StartNext();
}

}  // namespace qz
