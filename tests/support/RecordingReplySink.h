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
        TFixtureType type;
        ConnectionKind kind;
    };
    void SbarInfoMsg(const QString& text, StatusPanel panel) override
    {
        status << QStringLiteral("%1|%2").arg(static_cast<int>(panel)).arg(text);
    }
    void AddConsoleLine(const QString& text) override { console << text; }
    void StopConnectionPoll() override { ++pollStops; }
    bool AcceptBoardType(TFixtureType t) override
    {
        offeredTypes.push_back(t);
        return acceptBoardType;
    }
    void PostRequest(HandshakeRequest r, TFixtureType t, ConnectionKind k) override { posts.push_back({r, t, k}); }
    void AddScriptWord32(std::uint32_t w) override { words32.push_back(w); }
    void AddScriptWord40(TFixtureType, const Uint40& w) override { words40.push_back(w); }
    void AddScriptWord64(TFixtureType, std::uint64_t w) override { words64.push_back(w); }
    void UpdateLEDDisplay(TFixtureType, const TLED_Data& led) override { shownLeds.push_back(led.LED_ID); }
    void DisplayLPStatus() override { ++lpDisplays; }
    void DisplayScript() override { ++scriptDisplays; }

    QStringList status;
    QStringList console;
    int pollStops = 0;
    bool acceptBoardType = true;
    std::vector<TFixtureType> offeredTypes;
    std::vector<Post> posts;
    std::vector<std::uint32_t> words32;
    std::vector<Uint40> words40;
    std::vector<std::uint64_t> words64;
    std::vector<int> shownLeds;
    int lpDisplays = 0;
    int scriptDisplays = 0;
};

}  // namespace qz::test
