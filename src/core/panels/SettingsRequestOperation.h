#pragma once

// One of the stored-settings menu items as an operation: the request goes
// out (or the item fails, saying why the board cannot be reached), and a
// retrieval then waits for the board's reports, one per LED, each within a
// bound of the one before. A board that sends none, or stops early, fails
// the retrieval with what arrived.

#include "core/scripts/BoardOperation.h"

#include <chrono>
#include <functional>

namespace qz {

class SettingsRequestOperation : public BoardOperation {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds DEFAULT_REPORT_BOUND{2000};

    // `send` sends the request and says whether it went out; a retrieval
    // awaits `awaitedReports` reports (0: nothing is awaited).
    SettingsRequestOperation(QString name, const BoardRequestContext& context, std::function<bool()> send,
                             int awaitedReports = 0, QObject* parent = nullptr);

    void SetReportBound(std::chrono::milliseconds bound) { bound_ = bound; }
    int Reports() const;

protected:
    void Begin() override;

private:
    void AwaitReport();

    std::function<bool()> send_;
    int awaited_;
    std::chrono::milliseconds bound_ = DEFAULT_REPORT_BOUND;
    int baseline_ = 0;
    int seen_ = 0;
};

}  // namespace qz
