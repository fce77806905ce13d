#pragma once

// Waits, bounded, until the board `zorvel flash` is to upgrade is ready: its
// connection handshake answered, or its bootloader attached.

#include "core/common/Operation.h"

#include <chrono>
#include <functional>

namespace qz::cli {

class BoardReadyWait : public Operation {
    Q_OBJECT
public:
    BoardReadyWait(std::function<bool()> ready, std::chrono::milliseconds bound, QString timeoutMessage,
                   QObject* parent = nullptr);

protected:
    void OnStart() override;

private:
    std::function<bool()> ready_;
    std::chrono::milliseconds bound_;
    QString timeoutMessage_;
};

}  // namespace qz::cli
