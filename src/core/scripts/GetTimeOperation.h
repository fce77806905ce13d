#pragma once

// "Get Time": asks for the board's clock and waits (2 s by default) for its
// answer, which the reply interpreter also writes to the console. The result
// names the board's time (and date, where the board keeps one).

#include "core/scripts/BoardOperation.h"

#include <chrono>

namespace qz {

class GetTimeOperation : public BoardOperation {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds DEFAULT_REPLY_BOUND{2000};

    explicit GetTimeOperation(const BoardRequestContext& context, QObject* parent = nullptr);

    void SetReplyBound(std::chrono::milliseconds bound) { bound_ = bound; }

protected:
    void Begin() override;

private:
    void Answered();

    std::chrono::milliseconds bound_ = DEFAULT_REPLY_BOUND;
    int baseline_ = 0;
};

}  // namespace qz
