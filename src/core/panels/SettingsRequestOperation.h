#pragma once

// One of the stored-settings menu items as an operation: the request goes
// out, or the item fails saying why the board cannot be reached. A panel's
// retrieval waits for nothing: the board's reports update the panel as they
// come, however many it sends. The command line collects them instead: the
// first within a bound, then each within a short quiet period of the one
// before, at most as many as a board has LEDs.

#include "core/link/ReplyFlags.h"
#include "core/scripts/BoardOperation.h"

#include <chrono>
#include <functional>
#include <vector>

namespace qz {

struct SettingsReportWait {
    std::chrono::milliseconds first{2000};  // for the first report
    std::chrono::milliseconds quiet{300};   // after each report, for the next
    int most = 16;
};

class SettingsRequestOperation : public BoardOperation {
    Q_OBJECT
public:
    // `send` sends the request and says whether it went out.
    SettingsRequestOperation(QString name, const BoardRequestContext& context, std::function<bool()> send,
                             QObject* parent = nullptr);

    // Collects the reports the request brings before it ends.
    void CollectReports(const SettingsReportWait& wait) { wait_ = wait; }
    int Reports() const;
    // The reports that arrived since the request went out, in order.
    std::vector<ReplyFlags::SettingsReport> ReportsReceived() const;

protected:
    void Begin() override;

private:
    void AwaitMore();

    std::function<bool()> send_;
    std::optional<SettingsReportWait> wait_;
    int baseline_ = 0;
    int seen_ = 0;
};

}  // namespace qz
