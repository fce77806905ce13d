/*
 * Reply sink double that records each call in public counters and lists, in arrival order, for
 * tests to assert on. AcceptBoardType records the offered type and answers with acceptBoardType,
 * so a test can make the interpreter see a board refused. The 40- and 64-bit script words and the
 * LED updates drop the fixture type and keep only the word or the LED id.
 */
#pragma once

#include "core/link/ReplyInterpreter.h"

#include <QStringList>

#include <vector>

namespace qz::test {

// Records everything the reply interpreter hands to windows. Status texts
// are "<panel>|<text>".
struct RecordingReplySink : ReplySink {
    struct Post {
        HandshakeRequest request;
        FixtureType type;
        ConnectionKind kind;
    };
    void ShowStatus(const QString& text, StatusPanel panel) override
    {
        // Panel number then text: a panel whose value is 1 with the text "Ready" records
        // "1|Ready".
        status << QStringLiteral("%1|%2").arg(static_cast<int>(panel)).arg(text);
    }
    void AddConsoleLine(const QString& text) override { console << text; }
    void StopConnectionPoll() override { ++pollStops; }
    bool AcceptBoardType(FixtureType t) override
    {
        offeredTypes.push_back(t);
        return acceptBoardType;
    }
    void PostRequest(HandshakeRequest r, FixtureType t, ConnectionKind k) override { posts.push_back({r, t, k}); }
    void AddScriptWord32(std::uint32_t w) override { words32.push_back(w); }
    void AddScriptWord40(FixtureType, const Uint40& w) override { words40.push_back(w); }
    void AddScriptWord64(FixtureType, std::uint64_t w) override { words64.push_back(w); }
    void UpdateLEDDisplay(FixtureType, const LedState& led) override { shownLeds.push_back(led.id); }
    void DisplayLPStatus() override { ++lpDisplays; }
    void DisplayScript() override { ++scriptDisplays; }

    QStringList status;
    QStringList console;
    int pollStops = 0;
    // Defaults to accepting, so a test only sets it when it wants a refusal.
    bool acceptBoardType = true;
    std::vector<FixtureType> offeredTypes;
    std::vector<Post> posts;
    std::vector<std::uint32_t> words32;
    std::vector<Uint40> words40;
    std::vector<std::uint64_t> words64;
    std::vector<int> shownLeds;
    int lpDisplays = 0;
    int scriptDisplays = 0;
};

}  // namespace qz::test
