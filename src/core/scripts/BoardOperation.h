#pragma once

// An operation on the connected board: it remembers which board it began
// with, sends through the board link, and ends with a clear failure the
// moment that board goes away (unplugged, its serial port lost, another
// board in its place). A reply it waits for wakes it as soon as the reply
// interpreter has read it.

#include "core/common/DeviceStatus.h"
#include "core/common/Operation.h"
#include "core/common/StatusPanel.h"
#include "core/scripts/BoardRequestContext.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>

namespace qz {

// The status bar panel the board requests' texts go to.
inline constexpr StatusPanel BOARD_STATUS_PANEL = StatusPanel::Second;

class BoardOperation : public Operation {
    Q_OBJECT
public:
    BoardOperation(QString name, const BoardRequestContext& context, QObject* parent = nullptr);

    // The window that started it is closing: a board that went away is the
    // reason the operation ends; otherwise it is cancelled.
    void EndForClosedWindow();
    // Why the board this operation began with cannot be reached any more;
    // empty while it can.
    QString BoardLoss() const;
    FixtureType Model() const { return model_; }

protected:
    void OnStart() final;
    // The first step, once the board is known.
    virtual void Begin() = 0;

    // Sends a request to the board; when nothing could go out the operation
    // fails at once with the reason, and false is returned.
    bool Send(std::uint8_t command, std::span<const std::uint8_t> payload);
    bool Send(std::uint8_t command, std::uint8_t value);
    // A bounded wait for a reply that also ends when the board goes away.
    void WaitForReply(std::function<bool()> condition, std::chrono::milliseconds bound, std::function<void()> next,
                      std::function<void()> onTimeout);
    void Status(const QString& text, StatusPanel panel = BOARD_STATUS_PANEL);
    void Line(const QString& text);
    // "<name> failed: <reason>."
    QString FailureText(const QString& reason) const;

    BoardRequestContext ctx_;

private:
    void LoseBoard(const QString& reason);

    FixtureType model_ = FixtureType::None;
};

}  // namespace qz
