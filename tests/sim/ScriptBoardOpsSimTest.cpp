// The board's script requests against simulated boards: the single
// requests, storing words with ACK, NAK and silence, "Store Script" as a
// whole with its progress, cancelling and refusing a second store, and the
// bound on a retrieval.

#include "ScriptOpsSimFixture.h"
#include "SimTestSupport.h"
#include "scripts/ScriptRetrieval.h"
#include "scripts/ScriptWord.h"
#include "scripts/ScriptWord40.h"

#include <QSignalSpy>
#include <QTimer>

namespace qz::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsSupersetOf;

// Shortens Request for payloads written as byte lists.
QByteArray RequestBytes(std::uint8_t command, std::initializer_list<std::uint8_t> payload)
{
    return Request(command, Bytes(payload));
}

// ---- single requests ------------------------------------------------------

struct RequestCase {
    const char* name;
    // Calls the requests under test on an ops object built for that case.
    std::function<void(ScriptBoardOps&)> run;
    // Every frame the board receives after the handshake, in order.
    QList<QByteArray> frames;
    QStringList console;  // in order
    QStringList status;   // "<panel>|<text>", in order
};

void PrintTo(const RequestCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScriptRequests : public ScriptOpsSim, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(ScriptRequests, SendTheirPacketsAndTexts)
{
    const RequestCase& c = GetParam();
    // The connection's handshake texts are cleared next, so only the texts of the requests under
    // test are compared.
    Connect(TFixtureType::ftyQuarn3);
    sink.console.clear();
    sink.status.clear();
    ScriptBoardOps ops(Context());

    c.run(ops);

    // Waiting for at least the expected count and then comparing whole lists also catches any
    // extra frame sent by then.
    ASSERT_TRUE(Waited([this, &c] { return AllFrames().size() >= c.frames.size(); }));
    EXPECT_EQ(AllFrames(), c.frames);
    EXPECT_EQ(sink.console, c.console);
    EXPECT_EQ(sink.status, c.status);
}

// StartScript sends the reset code before the start code, and ResetScript sends its code twice;
// the retrieve case expects no status line.
const RequestCase REQUEST_CASES[] = {
    {"StartScriptSendsTheResetRequestThenTheStart",
     [](ScriptBoardOps& ops) { ops.StartScript(); },
     {RequestBytes(0x24, {0}), RequestBytes(0x25, {0})},
     {"Reset Script request", "Start Script request"},
     {"1|Script Started"}},
    {"ResetScriptSendsTheResetTwice",
     [](ScriptBoardOps& ops) { ops.ResetScript(); },
     {RequestBytes(0x24, {0}), RequestBytes(0x24, {0})},
     {"Reset Script request", "Reset Script request"},
     {"1|Script Reset"}},
    {"StopScriptHalts",
     [](ScriptBoardOps& ops) { ops.StopScript(); },
     {RequestBytes(0x2A, {0})},
     {"Halt Script request"},
     {"1|Script Stopped"}},
    {"AutoStartTogglesOneThenZero",
     [](ScriptBoardOps& ops) {
         // Two calls show the payload byte follows the flag, 1 then 0, with one status text each.
         ops.SendScriptAutoStart(true);
         ops.SendScriptAutoStart(false);
     },
     {RequestBytes(0x2E, {1}), RequestBytes(0x2E, {0})},
     {"Auto Start Script request", "Auto Start Script request"},
     {"1|Auto Start is ENABLED", "1|Auto Start is DISABLED"}},
    {"RetrieveAsksForTheWords",
     [](ScriptBoardOps& ops) { ops.SendScriptRetrieve(); },
     {RequestBytes(0x22, {0})},
     {"Retrieve Script request"},
     {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ScriptRequests, ::testing::ValuesIn(REQUEST_CASES),
                         [](const ::testing::TestParamInfo<RequestCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- storing ----------------------------------------------------------------

// Two LED words at 0.0 s and a stop at 2.0 s, as a 40-bit document hands them over.
QList<QByteArray> ThreeWords40()
{
    QList<QByteArray> records;
    for (const Uint40& word : {Uint40{0xE1, 0x000001FF}, Uint40{0xE1, 0x000501FF}, MakeWord40(0x70, 20)}) {
        // The Store form puts the tag byte first and the 32-bit value low byte first: 0xE1 with
        // 0x000001FF gives E1 FF 01 00 00, as the first store test checks.
        const auto b = WordBytes40(word, WordPlace::Store);
        records << QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
    }
    return records;
}

class ScriptStore : public ScriptOpsSim {
protected:
    // Every store in this fixture sends the same three 40-bit words.
    ScriptStoreResult Store(ScriptBoardOps& ops) { return ops.StoreScript(ScriptWordForm::Word40, ThreeWords40()); }
    // Counts status lines containing the text, so one status may be matched with or without its
    // panel prefix.
    int Count(const QString& text) const { return static_cast<int>(sink.status.filter(text).size()); }
    // 20 ms per wait and four attempts per word, so a silent board costs 3 × 4 = 12 word frames.
    ScriptStoreTimings Short() const { return {std::chrono::milliseconds(20), 4}; }
};

TEST_F(ScriptStore, FortyBitScriptGoesOutAsResetThenThreeFiveByteWordsAndIsKept)
{
    SimBoard* sim = Connect(TFixtureType::ftyQuarn3);
    ScriptBoardOps ops(Context());
    // Spies on progress to check the four emissions and the final 3 of 3.
    QSignalSpy progress(&ops, &ScriptBoardOps::storeProgress);

    // Store returns only when the store has ended, so all checks below see its final state.
    const ScriptStoreResult result = Store(ops);

    EXPECT_EQ(result.outcome, ScriptStoreResult::Outcome::Done);
    EXPECT_EQ(result.stored, 3);
    EXPECT_EQ(result.failed, 0);
    // One reset before the words, then one frame per word with no resend when each is answered.
    EXPECT_THAT(Codes(), ElementsAre("24", "23", "23", "23"));
    const QList<QByteArray> words = Frames(0x23);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(words[i], Request(0x23, ThreeWords40()[i]));
    EXPECT_EQ(words[0], RequestBytes(0x23, {0xE1, 0xFF, 0x01, 0x00, 0x00}));
    EXPECT_EQ(sim->Model().Script().Count(), 3);
    EXPECT_EQ(sink.console.filter(QStringLiteral("STORED CMD:")).size(), 3);
    EXPECT_EQ(sink.status.last(), QStringLiteral("1|Script stored"));
    EXPECT_EQ(Count(SCRIPT_STORE_FAILED_TEXT), 0);
    ASSERT_EQ(progress.size(), 4);
    EXPECT_EQ(progress.last(), (QList<QVariant>{3, 3}));
    EXPECT_FALSE(ops.Busy());
}

TEST_F(ScriptStore, RefusedSecondWordIsReportedAndTheThirdIsStillSent)
{
    SimBoard* sim = Connect(TFixtureType::ftyQuarn3, [](SimConfig& c) { c.faults.nakStore = 2; });
    ScriptBoardOps ops(Context());
    // The editor's LED settings survive the echoes, which decode each word.
    data.ScriptLEDDataArray[2].LED_PWM = 77;

    const ScriptStoreResult result = Store(ops);

    EXPECT_EQ(result.outcome, ScriptStoreResult::Outcome::Done);
    EXPECT_EQ(result.stored, 2);
    EXPECT_EQ(result.failed, 1);
    EXPECT_EQ(Frames(0x23).size(), 3);  // no retry of a refused word
    EXPECT_EQ(sim->Model().Script().Count(), 2);
    EXPECT_EQ(sink.console.filter(QStringLiteral("STORED CMD:")).size(), 2);
    // The refused word is the second one, as named by its 0xE1 tag and 000501FF value.
    EXPECT_THAT(sink.console, Contains(QStringLiteral("REFUSED CMD:E1 Data:000501FF ")));
    EXPECT_EQ(Count(SCRIPT_STORE_FAILED_TEXT), 1);
    EXPECT_EQ(sink.status.last(), QStringLiteral("1|Script stored with errors: 1 of 3 words were not stored!"));
    EXPECT_EQ(data.ScriptLEDDataArray[2].LED_PWM, 77);
}

TEST_F(ScriptStore, SilentBoardGetsEachWordFourTimesAndEveryWordIsReportedUnstored)
{
    Connect(TFixtureType::ftyQuarn3, [](SimConfig& c) { c.faults.ignoredCodes = {0x23}; });
    ScriptBoardOps ops(Context());
    ops.SetTimings(Short());

    const ScriptStoreResult result = Store(ops);

    // The outcome stays Done even when every word failed; the failures are reported per word.
    EXPECT_EQ(result.outcome, ScriptStoreResult::Outcome::Done);
    EXPECT_EQ(result.failed, 3);
    // Three words at four attempts each make 12 frames.
    EXPECT_EQ(Frames(0x23).size(), 12);
    EXPECT_EQ(Count(QStringLiteral("1|") + SCRIPT_STORE_FAILED_TEXT), 3);
    EXPECT_TRUE(sink.console.filter(QStringLiteral("STORED")).isEmpty());
}

TEST_F(ScriptStore, WordWhoseAnswerIsLostIsSentAgainAndStored)
{
    // Five handshake replies, then the answer to the first attempt is lost.
    Connect(TFixtureType::ftyGlenk1, [](SimConfig& c) { c.faults.dropReply = 6; });
    ScriptBoardOps ops(Context());
    ops.SetTimings(Short());

    // The 64-bit word goes out low byte first: 0xE100000000000001 becomes 01 00 00 00 00 00 00 E1.
    EXPECT_EQ(ops.StoreScriptWord64(0xE100000000000001ull), StoreWordResult::Stored);

    const QByteArray frame = RequestBytes(0x23, {0x01, 0, 0, 0, 0, 0, 0, 0xE1});
    // Two identical frames: the first answer is lost, the resend is stored.
    EXPECT_EQ(Frames(0x23), (QList<QByteArray>{frame, frame}));
    EXPECT_EQ(sink.console.filter(QStringLiteral("STORED")).size(), 1);
    EXPECT_EQ(Count(SCRIPT_STORE_FAILED_TEXT), 0);
}

TEST_F(ScriptStore, CancelEndsTheWaitAndNothingMoreIsSent)
{
    Connect(TFixtureType::ftyQuarn3, [](SimConfig& c) { c.faults.ignoredCodes = {0x23}; });
    ScriptBoardOps ops(Context());
    // A 5000 ms wait makes the 30 ms cancel land during the first word's wait; the timer firing at
    // all shows Store runs events while it waits.
    ops.SetTimings({std::chrono::milliseconds(5000), 4});
    QTimer::singleShot(30, &ops, [&ops] { ops.Cancel(); });

    const ScriptStoreResult result = Store(ops);

    EXPECT_EQ(result.outcome, ScriptStoreResult::Outcome::Cancelled);
    // Only the first word went out before the cancel.
    EXPECT_EQ(Frames(0x23).size(), 1);
    EXPECT_EQ(sink.status.last(), QStringLiteral("1|Store Script cancelled after 0 of 3 words"));
    EXPECT_FALSE(ops.Busy());
}

TEST_F(ScriptStore, SecondStoreStartedDuringTheWaitIsRefused)
{
    // A 30 ms latency keeps the first store waiting when the 5 ms timer starts a second one.
    Connect(TFixtureType::ftyQuarn3, [](SimConfig& c) { c.faults.replyLatencyMs = 30; });
    ScriptBoardOps ops(Context());
    ScriptStoreResult inner;
    QTimer::singleShot(5, &ops, [this, &ops, &inner] { inner = Store(ops); });

    const ScriptStoreResult outer = Store(ops);

    EXPECT_EQ(inner.outcome, ScriptStoreResult::Outcome::Busy);
    EXPECT_EQ(outer.outcome, ScriptStoreResult::Outcome::Done);
    EXPECT_EQ(outer.stored, 3);
    // The refused inner store sent nothing, so only the outer store's frames appear.
    EXPECT_THAT(Codes(), ElementsAre("24", "23", "23", "23"));
}

TEST_F(ScriptStore, OwnerClosedDuringTheWaitEndsTheStoreWithoutTouchingIt)
{
    Connect(TFixtureType::ftyQuarn3, [](SimConfig& c) { c.faults.ignoredCodes = {0x23}; });
    // The QPointer turns null once the object is deleted, which the check after the store relies
    // on.
    QPointer<ScriptBoardOps> ops = new ScriptBoardOps(Context());
    ops->SetTimings({std::chrono::milliseconds(5000), 4});
    // As a window closed by an unplugged board deletes its requests.
    QTimer::singleShot(30, ops, [ops] { ops->deleteLater(); });

    const ScriptStoreResult result = ops->StoreScript(ScriptWordForm::Word40, ThreeWords40());

    EXPECT_EQ(ops, nullptr);
    // No word was stored before the deletion ended the store.
    EXPECT_EQ(result.stored, 0);
    EXPECT_EQ(Frames(0x23).size(), 1);
}

TEST_F(ScriptStore, NoBoardStopsAtOnceInsteadOfWaitingForEachWord)
{
    // Nothing connected: the link cannot send, so no wait is started.
    ScriptBoardOps ops(Context());
    // A 60000 ms wait would hold the test for a minute if any wait were started, so a quick return
    // shows none was.
    ops.SetTimings({std::chrono::milliseconds(60000), 4});

    const ScriptStoreResult result = Store(ops);

    EXPECT_EQ(result.outcome, ScriptStoreResult::Outcome::Unreachable);
    // Nothing counts as stored or failed when no board can be reached.
    EXPECT_EQ(result.stored + result.failed, 0);
    EXPECT_EQ(sink.status.last(),
              QStringLiteral("1|Store Script stopped after 0 of 3 words: the board cannot be reached"));
}

// ---- retrieval bound ---------------------------------------------------------------

class ScriptRetrievalBound : public ScriptOpsSim {
protected:
    void SetUp() override
    {
        Connect(TFixtureType::ftyQuarn3);
        // A 40 ms quiet bound gives the "0.04 s" in the console texts below.
        retrieval.SetQuietBound(std::chrono::milliseconds(40));
        ASSERT_TRUE(retrieval.Begin());
    }

    // Members are initialised in declaration order, so ops must come before retrieval, which takes
    // it, and retrieval before the spy on it.
    ScriptBoardOps ops{Context()};
    ScriptRetrieval retrieval{ops, sink};
    QSignalSpy ended{&retrieval, &ScriptRetrieval::timedOut};
};

TEST_F(ScriptRetrievalBound, BoardWithoutAScriptEndsTheRetrievalWithAConsoleLine)
{
    ASSERT_TRUE(Waited([this] { return ended.size() == 1; }));

    EXPECT_EQ(Frames(0x22), QList<QByteArray>{RequestBytes(0x22, {0})});
    // The timeout reports the number of words that arrived, here 0.
    EXPECT_EQ(ended.first().first().toInt(), 0);
    EXPECT_THAT(sink.console,
                Contains(QStringLiteral("Retrieve Script ended: the board sent no script word within 0.04 s")));
}

TEST_F(ScriptRetrievalBound, WordsWithoutTheEndWordEndTheRetrievalSayingHowFarItGot)
{
    // Two words without the end word give the count of 2 in the timeout and its console text.
    retrieval.WordArrived(false);
    retrieval.WordArrived(false);

    ASSERT_TRUE(Waited([this] { return ended.size() == 1; }));
    EXPECT_EQ(ended.first().first().toInt(), 2);
    EXPECT_THAT(sink.console, Contains(QStringLiteral("Retrieve Script ended: 2 words arrived but no end word within "
                                                      "0.04 s; the script was not rebuilt")));
    EXPECT_FALSE(retrieval.Active());
}

TEST_F(ScriptRetrievalBound, EndWordCompletesTheRetrieval)
{
    retrieval.WordArrived(false);
    // The end word completes the retrieval at once, so no timeout follows and the count stays at
    // 2.
    retrieval.WordArrived(true);

    EXPECT_FALSE(retrieval.Active());
    EXPECT_EQ(retrieval.Words(), 2);
    EXPECT_TRUE(ended.isEmpty());
}

}  // namespace
}  // namespace qz::test
