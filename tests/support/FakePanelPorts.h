/*
 * Panel ports double that records each board or fixture send, console line, status and log line in
 * public lists, while order keeps the relative sequence of sends, console lines and statuses. Both
 * send paths return reachable, so a test can simulate a target that cannot be reached. Payloads
 * filters the recorded sends by command code, and Clear empties every record but leaves reachable
 * as the test set it.
 */
#pragma once

#include "core/panels/PanelPorts.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace qz::test {

// Records what a panel sends and writes.
class FakePanelPorts : public PanelPorts {
public:
    struct Sent {
        // false marks a SendToFixture call, whose type is then meaningful; board sends leave the
        // type at None.
        bool byBoard = false;  // true: the connected board's transport
        FixtureType type = FixtureType::None;
        std::uint8_t command = 0;
        std::vector<std::uint8_t> payload;
    };
    struct Status {
        QString text;
        int panel = -1;
    };

    bool SendToBoard(std::uint8_t command, std::span<const std::uint8_t> payload) override
    {
        // The span is copied into a vector, so the record outlives the caller's buffer.
        sent.push_back({true, FixtureType::None, command, {payload.begin(), payload.end()}});
        order << QStringLiteral("send");
        return reachable;
    }
    bool SendToFixture(FixtureType type, std::uint8_t command, std::span<const std::uint8_t> payload) override
    {
        sent.push_back({false, type, command, {payload.begin(), payload.end()}});
        order << QStringLiteral("send");
        return reachable;
    }
    void AddConsoleLine(const QString& text) override
    {
        console << text;
        order << QStringLiteral("console");
    }
    void ShowStatus(const QString& text, StatusPanel panel) override
    {
        status.append({text, static_cast<int>(panel)});
        order << QStringLiteral("status");
    }
    // Log lines are not entered into order, so order shows only the three visible kinds.
    void LogLine(const QString& text) override { log << text; }

    // Payloads of the commands with this code, in order.
    std::vector<std::vector<std::uint8_t>> Payloads(std::uint8_t command) const
    {
        std::vector<std::vector<std::uint8_t>> out;
        for (const Sent& s : sent) {
            if (s.command == command)
                out.push_back(s.payload);
        }
        return out;
    }
    void Clear()
    {
        sent.clear();
        console.clear();
        status.clear();
        log.clear();
        order.clear();
    }

    bool reachable = true;  // what the sends return
    std::vector<Sent> sent;
    QStringList console;
    QList<Status> status;
    QStringList log;
    QStringList order;  // "send", "console", "status" as they happened
};

}  // namespace qz::test
