// The board's script requests against simulated boards: the single
// requests, "Store Script" with ACK, NAK, silence, lost and late answers and
// a board that goes away, cancelling, and the bound on a retrieval.

#include "ScriptOpsSimFixture.h"
#include "SimTestSupport.h"
#include "core/scripts/ScriptRequestOperation.h"
#include "core/scripts/ScriptRetrieveOperation.h"
#include "core/scripts/ScriptStoreOperation.h"
#include "core/scripts/ScriptWord.h"
#include "core/scripts/ScriptWord40.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>

namespace qz::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Drives the script operations against a simulated board connected through ScriptOpsSim, then
// checks what the board received (read back from its trace), what the console and status sinks
// got, and each operation's result. The single requests are a table of cases run by one
// parameterized test. Each store runs ScriptStoreOperation over the same three 40-bit words, with
// timings set per test and faults injected through SimConfig before the handshake. The retrieval
// tests drive ScriptRetrieveOperation by hand through WordArrived. Every test asserts that
// RunToEnd returned a result before reading it, and all but the no-board tests call Connect first
// so Context() refers to a live link.
QByteArray RequestBytes(std::uint8_t command, std::initializer_list<std::uint8_t> payload)
{
    // The result is compared whole against frames decoded from the board's trace, so it must be
    // byte for byte what the board records: RequestBytes(0x2E, {1}) is the enabled auto start
    // frame.
    return Request(command, Bytes(payload));
}

// ---- single requests ------------------------------------------------------

struct RequestCase {
    // Printed in failure messages and used as the generated test name, so each case needs a
    // distinct name made only of identifier characters.
    const char* name;
    // Gets the fixture's context and may run several requests, as the auto start case does.
    std::function<void(const BoardRequestContext&)> run;
    // Every frame the board received, compared as a whole list, so order matters and an extra
    // frame fails the case.
    QList<QByteArray> frames;
    QStringList console;  // in order
    QStringList status;   // "<panel>|<text>", in order
};

// Without this, gtest would print the case as raw bytes, which include the std::function.
void PrintTo(const RequestCase& c, std::ostream* os)
{
    *os << c.name;
}

// Runs a request operation to its end; it must succeed.
void RunRequest(const BoardRequestContext& context, ScriptRequest request, bool enable = false)
{
    // The cases pass enable only for AutoStart, where it becomes the payload byte: true sends 0x2E
    // with 1, false sends it with 0.
    ScriptRequestOperation op(context, request, enable);
    const auto result = RunToEnd(op);
    // An ASSERT in a void helper returns only from the helper; the calling test goes on and still
    // compares frames and texts.
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->Succeeded()) << result->message.toStdString();
}

class ScriptRequests : public ScriptOpsSim, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(ScriptRequests, SendTheirPacketsAndTexts)
{
    const RequestCase& c = GetParam();
    // The handshake sends frames and writes texts of its own, so the sinks are cleared next and
    // only what the request adds is compared.
    Connect(FixtureType::Quarn3);
    sink.console.clear();
    sink.status.clear();

    c.run(Context());

    // Frames reach the board asynchronously, so the test first waits for at least the expected
    // count, then checks for exact equality so that a surplus frame fails.
    ASSERT_TRUE(Waited([this, &c] { return AllFrames().size() >= c.frames.size(); }));
    EXPECT_EQ(AllFrames(), c.frames);
    EXPECT_EQ(sink.console, c.console);
    EXPECT_EQ(sink.status, c.status);
}

const RequestCase REQUEST_CASES[] = {
    {"StartScriptSendsTheResetRequestThenTheStart",
     [](const BoardRequestContext& ctx) { RunRequest(ctx, ScriptRequest::Start); },
     {RequestBytes(0x24, {0}), RequestBytes(0x25, {0})},
     {"Reset Script request", "Start Script request"},
     {"1|Script Started"}},
    {"ResetScriptSendsTheResetTwice",
     [](const BoardRequestContext& ctx) { RunRequest(ctx, ScriptRequest::Reset); },
     {RequestBytes(0x24, {0}), RequestBytes(0x24, {0})},
     {"Reset Script request", "Reset Script request"},
     {"1|Script Reset"}},
    {"StopScriptHalts",
     [](const BoardRequestContext& ctx) { RunRequest(ctx, ScriptRequest::Stop); },
     {RequestBytes(0x2A, {0})},
     {"Halt Script request"},
     {"1|Script Stopped"}},
    {"AutoStartTogglesOneThenZero",
     [](const BoardRequestContext& ctx) {
         // Two requests in one case; the expected frames and status texts list the enabled one
         // first.
         RunRequest(ctx, ScriptRequest::AutoStart, true);
         RunRequest(ctx, ScriptRequest::AutoStart, false);
     },
     {RequestBytes(0x2E, {1}), RequestBytes(0x2E, {0})},
     {"Auto Start Script request", "Auto Start Script request"},
     {"1|Auto Start is ENABLED", "1|Auto Start is DISABLED"}},
    {"RetrieveAsksForTheWords",
     [](const BoardRequestContext& ctx) { ScriptBoardOps(ctx).SendScriptRetrieve(); },
     {RequestBytes(0x22, {0})},
     {"Retrieve Script request"},
     {}},
};

// The fourth argument names each instance after its case, for example
// Cases/ScriptRequests.StopScriptHalts.
INSTANTIATE_TEST_SUITE_P(Cases, ScriptRequests, ::testing::ValuesIn(REQUEST_CASES),
                         [](const ::testing::TestParamInfo<RequestCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ScriptRequests, RequestWithoutABoardFailsSayingSo)
{
    // No Connect here, so the operation must end at once with the failure message rather than
    // waiting for an answer.
    ScriptRequestOperation op(Context(), ScriptRequest::Start);
    const auto result = RunToEnd(op);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->Failed());
    EXPECT_EQ(result->message, QStringLiteral("Start Script failed: no board is connected."));
}

// ---- storing ----------------------------------------------------------------

// Two LED words at 0.0 s and a stop at 2.0 s, as a 40-bit document hands them over.
QList<QByteArray> ThreeWords40()
{
    QList<QByteArray> records;
    // The third word comes from MakeWord40 with 0x70, the stop at 2.0 s; the first two are LED
    // words whose data differ only in one byte.
    for (const Uint40& word : {Uint40{0xE1, 0x000001FF}, Uint40{0xE1, 0x000501FF}, MakeWord40(0x70, 20)}) {
        // Store placement puts the command byte first and then the data low byte first: {0xE1,
        // 0x000001FF} becomes E1 FF 01 00 00, as the first stored frame is checked to be.
        const auto b = WordBytes40(word, WordPlace::Store);
        records << QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
    }
    return records;
}

// 300 ms against Short()'s 200 ms bound.
constexpr int kLateMs = 300;  // a late answer, half again ScriptStore::Short()'s bound

class ScriptStore : public ScriptOpsSim {
protected:
    // The second timing is the number of attempts per word: with 4, a silent board receives 3
    // words × 4 = 12 store frames.
    std::unique_ptr<ScriptStoreOperation> Store(ScriptStoreTimings timings = {std::chrono::milliseconds(2000), 4})
    {
        auto op = std::make_unique<ScriptStoreOperation>(Context(), ScriptWordForm::Word40, ThreeWords40());
        op->SetTimings(timings);
        return op;
    }
    // QStringList::filter matches substrings, so this counts every status line that contains the
    // text, whatever its panel prefix.
    int Count(const QString& text) const { return static_cast<int>(sink.status.filter(text).size()); }
    // Late answers come 300 ms late, half again the bound: on a busy machine
    // an answer that is on time must not be taken for a late one, nor the
    // other way round (with 40 and 60 ms the next word's answer was).
    static ScriptStoreTimings Short() { return {std::chrono::milliseconds(200), 4}; }
    // What the board holds, as the store sent it.
    QList<QByteArray> Held(const SimBoard* sim) const
    {
        QList<QByteArray> held;
        // Each held word is wrapped in a 0x23 request again, so the board's contents compare
        // directly with Sent() and a word held twice shows up as an extra entry.
        for (int i = 0; i < sim->Model().Script().Count(); ++i)
            held << Request(0x23, sim->Model().Script().Word(i));
        return held;
    }
    QList<QByteArray> Sent() const
    {
        QList<QByteArray> sent;
        for (const QByteArray& word : ThreeWords40())
            sent << Request(0x23, word);
        return sent;
    }
};

TEST_F(ScriptStore, FortyBitScriptGoesOutAsResetThenThreeFiveByteWordsAndIsKept)
{
    SimBoard* sim = Connect(FixtureType::Quarn3);
    auto op = Store();
    QSignalSpy progress(op.get(), &Operation::progress);

    const auto result = RunToEnd(*op);

    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->Succeeded());
    EXPECT_EQ(result->message, ScriptStoredText());
    EXPECT_EQ(op->Passes(), 1);
    // Only the reset and three stores: a clean pass makes no resend and no second pass.
    EXPECT_THAT(Codes(), ElementsAre("24", "23", "23", "23"));
    EXPECT_EQ(Frames(0x23), Sent());
    EXPECT_EQ(Frames(0x23).first(), RequestBytes(0x23, {0xE1, 0xFF, 0x01, 0x00, 0x00}));
    EXPECT_EQ(Held(sim), Sent());
    EXPECT_EQ(sink.console.filter(QStringLiteral("STORED CMD:")).size(), 3);
    EXPECT_EQ(sink.status.last(), QStringLiteral("1|Script stored"));
    EXPECT_EQ(Count(ScriptStoreFailedText()), 0);
    // Four progress signals for three words; the last carries 3 done of 3.
    ASSERT_EQ(progress.size(), 4);
    EXPECT_EQ(progress.last(), (QList<QVariant>{3, 3}));
}

TEST_F(ScriptStore, RefusedSecondWordFailsTheStoreAndTheThirdIsStillSent)
{
    // nakStore = 2 makes the board refuse the second store request.
    SimBoard* sim = Connect(FixtureType::Quarn3, [](SimConfig& c) { c.faults.nakStore = 2; });
    auto op = Store();
    // The editor's LED settings survive the echoes, which decode each word.
    data.ScriptLEDDataArray[2].brightness = 77;

    const auto result = RunToEnd(*op);

    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->Failed());
    EXPECT_EQ(result->message, QStringLiteral("Store Script failed: the board refused 1 of 3 words; it does not hold "
                                              "the script as composed."));
    EXPECT_EQ(op->Stored(), 2);
    EXPECT_EQ(op->Refused(), 1);
    // Three frames, each word sent once, even though the second was refused.
    EXPECT_EQ(Frames(0x23).size(), 3);  // a refused word is not sent again
    EXPECT_EQ(sim->Model().Script().Count(), 2);
    EXPECT_THAT(sink.console, Contains(QStringLiteral("REFUSED CMD:E1 Data:000501FF ")));
    EXPECT_EQ(sink.status.filter(QStringLiteral("1|Script stored")).size(), 0);
    EXPECT_EQ(data.ScriptLEDDataArray[2].brightness, 77);
}

TEST_F(ScriptStore, SilentBoardGetsEachWordFourTimesAndTheStoreFails)
{
    Connect(FixtureType::Quarn3, [](SimConfig& c) { c.faults.ignoredCodes = {0x23}; });
    // 20 ms bounds keep the twelve timed-out attempts short.
    auto op = Store({std::chrono::milliseconds(20), 4});  // no answer ever comes: every attempt runs out

    const auto result = RunToEnd(*op);

    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->Failed());
    EXPECT_THAT(result->message.toStdString(), HasSubstr("the board did not answer 3 of 3 words"));
    // 3 words × 4 attempts; no word was answered, so each used all of its attempts.
    EXPECT_EQ(Frames(0x23).size(), 12);
    // Once per word, and once at the end.
    EXPECT_EQ(Count(QStringLiteral("1|") + ScriptStoreFailedText()), 4);
    EXPECT_TRUE(sink.console.filter(QStringLiteral("STORED")).isEmpty());
}

// A word sent again may be held twice (the board appends what it receives):
// the store starts over from the reset, once, and says "stored" only when a
// whole pass went through without a resend.
struct ResendCase {
    const char* name;
    std::function<void(SimFaults&)> fault;
};

void PrintTo(const ResendCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScriptStoreAfterResend : public ScriptStore, public ::testing::WithParamInterface<ResendCase> {};

TEST_P(ScriptStoreAfterResend, StoresTheWholeScriptAgainAndTheBoardHoldsItExactly)
{
    // The lambda captures nothing; GetParam is static, so it can be called from here.
    SimBoard* sim = Connect(FixtureType::Quarn3, [](SimConfig& c) { GetParam().fault(c.faults); });
    // With a 200 ms bound, an ACK delayed by 300 ms counts as missing, so word 2 is resent; the
    // late ACK then arrives while a later word waits.
    auto op = Store(Short());

    const auto result = RunToEnd(*op);

    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->Succeeded()) << result->message.toStdString();
    // Two passes: the first with the resend, the second clean, after which "stored" may be said.
    EXPECT_EQ(op->Passes(), 2);
    // Word 2 went out twice in the first pass; the second pass starts with the reset.
    EXPECT_THAT(Codes(), ElementsAre("24", "23", "23", "23", "24", "23", "23", "23"));
    EXPECT_EQ(Held(sim), Sent());
    EXPECT_EQ(sink.status.last(), QStringLiteral("1|Script stored"));
    EXPECT_THAT(sink.console, Contains(QStringLiteral(
                                  "Store Script: word 2 was sent again, so the board may hold it twice; the whole "
                                  "script is stored once more")));
}

INSTANTIATE_TEST_SUITE_P(Faults, ScriptStoreAfterResend,
                         ::testing::Values(ResendCase{"LostAck", [](SimFaults& f) { f.dropAck = 2; }},
                                           ResendCase{"LateAck",
                                                      [](SimFaults& f) {
                                                          // Only the second word's ACK is delayed, so the
                                                          // second pass runs clean.
                                                          f.lateAck = 2;
                                                          f.lateAckMs = kLateMs;
                                                      }}),
                         [](const ::testing::TestParamInfo<ResendCase>& info) { return std::string(info.param.name); });

TEST_F(ScriptStore, BoardThatAnswersLateEveryTimeIsNotToldStored)
{
    // Every reply is late, so the second pass also has a resend and the store gives up instead of
    // starting a third pass.
    SimBoard* sim = Connect(FixtureType::Quarn3, [](SimConfig& c) { c.faults.replyLatencyMs = kLateMs; });
    auto op = Store(Short());

    const auto result = RunToEnd(*op);

    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->Failed());
    EXPECT_THAT(result->message.toStdString(), HasSubstr("answered late again after the store was restarted"));
    EXPECT_EQ(op->Passes(), 2);
    EXPECT_TRUE(sink.status.filter(QStringLiteral("1|Script stored")).isEmpty());
    // The first word went out twice in the second pass too: the board may hold it twice.
    EXPECT_GT(sim->Model().Script().Count(), 0);
}

TEST_F(ScriptStore, CancelEndsTheWaitAndNothingMoreIsSent)
{
    Connect(FixtureType::Quarn3, [](SimConfig& c) { c.faults.ignoredCodes = {0x23}; });
    auto op = Store({std::chrono::milliseconds(5000), 4});
    // Cancelled 30 ms in, while the first word waits out its 5000 ms bound, so exactly one store
    // frame has gone out.
    QTimer::singleShot(30, op.get(), [&op] { op->Cancel(); });

    const auto result = RunToEnd(*op);

    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->Cancelled());
    EXPECT_EQ(Frames(0x23).size(), 1);
    // Zero words were stored, because the first never got an answer.
    EXPECT_EQ(sink.status.last(), QStringLiteral("1|Store Script cancelled after 0 of 3 words"));
}

TEST_F(ScriptStore, WindowClosedWithTheBoardStillThereCancels)
{
    Connect(FixtureType::Quarn3, [](SimConfig& c) { c.faults.ignoredCodes = {0x23}; });
    auto op = Store({std::chrono::milliseconds(5000), 4});
    // Closing the window ends the store as cancelled, not failed, because the board is still
    // connected.
    QTimer::singleShot(30, op.get(), [&op] { op->EndForClosedWindow(); });

    const auto result = RunToEnd(*op);

    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->Cancelled());
}

TEST_F(ScriptStore, DestroyedWhileWaitingSendsNothingMore)
{
    Connect(FixtureType::Quarn3, [](SimConfig& c) { c.faults.ignoredCodes = {0x23}; });
    auto op = Store({std::chrono::milliseconds(20), 4});
    // Started directly rather than through RunToEnd, so the operation can be destroyed while it
    // waits.
    op->Start();
    ASSERT_TRUE(Waited([this] { return Frames(0x23).size() == 1; }));
    op.reset();

    // 100 ms is five 20 ms bounds; a timer left running after destruction would have resent the
    // word within that time.
    QTest::qWait(100);
    EXPECT_EQ(Frames(0x23).size(), 1);
}

TEST_F(ScriptStore, NoBoardFailsAtOnceInsteadOfWaitingForEachWord)
{
    // A 60 s bound: finishing in under a second shows that the store did not wait for any answer.
    auto op = Store({std::chrono::milliseconds(60000), 4});
    QElapsedTimer took;
    took.start();

    const auto result = RunToEnd(*op);

    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->Failed());
    EXPECT_EQ(result->message, QStringLiteral("Store Script failed: no board is connected."));
    EXPECT_LT(took.elapsed(), 1000);
    EXPECT_EQ(sink.status.last(), QStringLiteral("1|") + ScriptStoreFailedText());
}

// The board goes away while a word waits for its answer: the store ends at
// once, saying why, long before the word's bound.
struct LossCase {
    const char* name;
    FixtureType model;
    const char* reason;
};

void PrintTo(const LossCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScriptStoreLosingTheBoard : public ScriptStore, public ::testing::WithParamInterface<LossCase> {};

TEST_P(ScriptStoreLosingTheBoard, EndsTheStoreWithTheReason)
{
    const LossCase& c = GetParam();
    Connect(c.model, [](SimConfig& config) {
        // The board is lost during the second store request, 30 ms after it arrives, which is long
        // before the 10 s bound.
        config.faults.loseAtStore = 2;
        config.faults.loseAfterMs = 30;
    });
    const ScriptWordForm form = c.model == FixtureType::Quarn3 ? ScriptWordForm::Word40 : ScriptWordForm::Word64;
    QList<QByteArray> records = ThreeWords40();
    // This board takes 64-bit words, so each 5-byte record is padded at its end with three zero
    // bytes to 8.
    if (form == ScriptWordForm::Word64) {
        for (QByteArray& record : records)
            record = record.leftJustified(8, '\0');
    }
    ScriptStoreOperation op(Context(), form, records);
    op.SetTimings({std::chrono::milliseconds(10000), 4});
    QElapsedTimer took;
    took.start();

    const auto result = RunToEnd(op);

    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->Failed());
    EXPECT_THAT(result->message.toStdString(), HasSubstr(c.reason));
    EXPECT_LT(took.elapsed(), 5000);
    // Two frames: the first word was answered, the second was sent and then the board went away.
    EXPECT_EQ(Frames(0x23).size(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, ScriptStoreLosingTheBoard,
    ::testing::Values(LossCase{"SerialPortLost", FixtureType::Quarn3,
                               "Store Script failed: the serial port was lost (SIM:quarn3: the device was unplugged)."},
                      LossCase{"UsbUnplugged", FixtureType::Glenk1, "Store Script failed: the board was unplugged."}),
    [](const ::testing::TestParamInfo<LossCase>& info) { return std::string(info.param.name); });

// ---- retrieval bound ---------------------------------------------------------------

class ScriptRetrievalBound : public ScriptOpsSim {
protected:
    void SetUp() override
    {
        Connect(FixtureType::Quarn3);
        // 40 ms, reported in the messages as 0.04 s.
        retrieval.SetQuietBound(std::chrono::milliseconds(40));
        // A failed start ends SetUp, and gtest then skips the test body.
        ASSERT_TRUE(retrieval.Start());
    }

    // Built with the fixture and before SetUp connects; RunToEnd in each test drives it to its
    // result.
    ScriptRetrieveOperation retrieval{Context()};
};

TEST_F(ScriptRetrievalBound, BoardWithoutAScriptEndsTheRetrievalSayingSo)
{
    const auto result = RunToEnd(retrieval);

    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->Failed());
    // Exactly one 0x22 frame: the retrieval asks once and does not ask again when nothing arrives.
    EXPECT_EQ(Frames(0x22), QList<QByteArray>{RequestBytes(0x22, {0})});
    EXPECT_EQ(result->message, QStringLiteral("Retrieve Script ended: the board sent no script word within 0.04 s"));
    EXPECT_THAT(sink.console, Contains(result->message));
}

TEST_F(ScriptRetrievalBound, WordsWithoutTheEndWordEndTheRetrievalSayingHowFarItGot)
{
    // Stands in for words arriving; false means each one is not the end word.
    retrieval.WordArrived(false);
    retrieval.WordArrived(false);

    const auto result = RunToEnd(retrieval);

    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->message, QStringLiteral("Retrieve Script ended: 2 words arrived but no end word within 0.04 s; "
                                              "the script was not rebuilt"));
}

TEST_F(ScriptRetrievalBound, EndWordCompletesTheRetrieval)
{
    retrieval.WordArrived(false);
    // The end word is counted too: two words in all.
    retrieval.WordArrived(true);

    const auto result = RunToEnd(retrieval);

    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->Succeeded());
    EXPECT_EQ(retrieval.Words(), 2);
}

}  // namespace
}  // namespace qz::test
