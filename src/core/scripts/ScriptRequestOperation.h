#pragma once

// The "Script Action" items that are plain requests: "Reset Script",
// "Start Script", "Stop Script" and auto start. The board answers none of
// them, so the operation ends once they are sent; it fails, saying why, when
// the board cannot be reached.

#include "core/scripts/BoardOperation.h"

namespace qz {

enum class ScriptRequest { Reset, Start, Stop, AutoStart };

class ScriptRequestOperation : public BoardOperation {
    Q_OBJECT
public:
    // `enable`: the auto-start item's new check mark.
    ScriptRequestOperation(const BoardRequestContext& context, ScriptRequest request, bool enable = false,
                           QObject* parent = nullptr);

protected:
    void Begin() override;

private:
    ScriptRequest request_;
    bool enable_;
};

}  // namespace qz
