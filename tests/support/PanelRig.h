#pragma once

// One panel's logic for a model, opened, with recording ports and view.

#include "core/common/ProgramData.h"
#include "core/panels/ControlPanel.h"
#include "support/FakePanelPorts.h"
#include "support/FakePanelView.h"

#include <vector>

namespace qz::test {

struct PanelRig {
    explicit PanelRig(FixtureType model) : panel(model, data, ports, view) { panel.FormCreate(); }

    using Bytes = std::vector<std::uint8_t>;
    Bytes LastPayload() const { return ports.sent.empty() ? Bytes{} : ports.sent.back().payload; }

    ProgramData data;
    FakePanelPorts ports;
    FakePanelView view;
    ControlPanel panel;
};

}  // namespace qz::test
