// The whole program against a simulated USB board while another device comes
// and goes (a mouse, a second board of the same identifiers, a board of
// another model): the board in service keeps its handle, its store and its
// retrieval run to the end with every word, and it is neither opened nor
// shaken hands with again.
#include "EditorOnBoard.h"

#include <gmock/gmock.h>

using namespace qz;
using namespace qz::test;

namespace {

constexpr FixtureType kServed = FixtureType::Glenk1;
constexpr int kLedLines = 12;

// Twelve LED lines and the stop: thirteen words, stored or streamed one by one.
void ComposeLedLines(const ScriptEditorDriver& d)
{
    d.Instruction(QStringLiteral("LED"));
    for (int i = 0; i < kLedLines; ++i) {
        d.LedStyle(QStringLiteral("1"), 1 + i % 2);
        d.InsertAfter();
    }
    d.StopAt(QStringLiteral("2.0"));
}

enum class Comer { Mouse, TwinBoard, OtherModelBoard };

struct HotplugCase {
    const char* name;
    Comer comer;
};

void PrintTo(const HotplugCase& c, std::ostream* os)
{
    *os << c.name;
}

class HotplugE2E : public EditorOnBoard, public ::testing::WithParamInterface<HotplugCase> {
protected:
    void SetUp() override
    {
        if (GetParam().comer == Comer::OtherModelBoard)
            f.usbModels.append(FixtureType::Quarn1);  // known from the settings, plugged later
        SimConfig config = DefaultSimConfig(kServed);
        config.faults.replyLatencyMs = 20;  // every reply takes a while: the job runs while the comer comes
        ASSERT_TRUE(Open(config));
        path = VirtualHidBackend::PathOf(*board);
        ASSERT_EQ(f.hid.Opens(path), 1);
    }

    // Puts the comer on the bus; a board of its own traces apart.
    void Come()
    {
        switch (GetParam().comer) {
        case Comer::Mouse: comerPath = f.hid.PlugOtherDevice(0x046D, 0xC52B, QStringLiteral("USB Receiver")); break;
        case Comer::TwinBoard: comer = f.hid.AddBoard(DefaultSimConfig(kServed)); break;
        case Comer::OtherModelBoard: comer = f.hid.AddBoard(DefaultSimConfig(FixtureType::Quarn1)); break;
        }
        if (comer != nullptr) {
            comer->SetTraceSink([this](const QString& line) { comerTrace << line; });
            comerPath = VirtualHidBackend::PathOf(*comer);
        }
    }
    void Go()
    {
        if (comer != nullptr)
            comer->Unplug();
        else
            f.hid.UnplugOtherDevice(comerPath);
    }

    int SentWords() const { return static_cast<int>(f.trace.filter(QStringLiteral("TX 22")).size()); }

    // The served board kept its one handle and its one handshake; nobody
    // was told it went.
    void ExpectServedBoardUndisturbed() const
    {
        EXPECT_EQ(f.hid.Opens(path), 1);
        EXPECT_EQ(f.Received("F7"), 1);
        EXPECT_TRUE(f.trace.filter(QStringLiteral("left the bus")).isEmpty());
        EXPECT_TRUE(
            f.Console().filter(QStringLiteral("Glenk Controller")).filter(QStringLiteral("unplugged")).isEmpty());
        EXPECT_NE(f.app->Panel(kServed), nullptr);
        EXPECT_TRUE(f.boxes.isEmpty()) << f.boxes.first().text.toStdString();
    }

    QString path;
    SimBoard* comer = nullptr;
    QString comerPath;
    QStringList comerTrace;
};

TEST_P(HotplugE2E, StoreAndRetrievalRunThroughADeviceComingAndGoing)
{
    ComposeLedLines(d);
    const std::vector<ScriptLineInfo> composed = editor->Document().Lines();
    const int words = kLedLines + 1;

    // Store: the comer arrives after the first word and leaves before the last.
    d.Menu("menuScript_StoreScript");
    ASSERT_TRUE(f.WaitFor([this] { return board->Model().Script().Count() >= 1; }));
    Come();
    ASSERT_TRUE(f.WaitFor([this] { return board->Model().Script().Count() >= 3; }));
    ASSERT_LT(board->Model().Script().Count(), words) << "the comer should stay while the store runs";
    Go();
    ASSERT_TRUE(
        f.WaitFor([this] { return f.Main()->StatusText(StatusPanel::Second) == QStringLiteral("Script stored"); }));
    EXPECT_EQ(board->Model().Script().Count(), words);
    ExpectServedBoardUndisturbed();

    // Retrieval: the board streams its words; the comer comes and goes between them.
    ASSERT_TRUE(f.WaitFor([this] { return d.Item("menuScript_RetrieveScript")->isEnabled(); }));
    d.Menu("menuScript_RetrieveScript");
    ASSERT_TRUE(f.WaitFor([this] { return SentWords() >= 1; }));
    Come();
    ASSERT_TRUE(f.WaitFor([this] { return SentWords() >= 3; }));
    ASSERT_LT(SentWords(), words) << "the comer should stay while the board streams";
    Go();
    ASSERT_TRUE(f.WaitFor([this] { return d.Item("menuScript_RetrieveScript")->isEnabled(); }));
    EXPECT_EQ(SentWords(), words);
    EXPECT_EQ(editor->Document().Lines(), composed);
    EXPECT_EQ(f.Console().filter(QStringLiteral("Add ScriptCMD->")).size(), words);
    ExpectServedBoardUndisturbed();
    EXPECT_EQ(f.Console().count(QStringLiteral("Connection complete")), 1);
    if (GetParam().comer == Comer::TwinBoard) {
        // Never opened beside the board in service, so never asked anything.
        EXPECT_TRUE(comerTrace.filter(QStringLiteral("RX ")).isEmpty()) << comerTrace.join('\n').toStdString();
    }
    EXPECT_EQ(f.Status().Fixture(), kServed);
}

// A board of another model plugged in while a store runs is handshaken once
// the store has ended; until then the storing board stays the one in service.
class HotplugAfterJobE2E : public EditorOnBoard {};

TEST_F(HotplugAfterJobE2E, ABoardPluggedDuringAStoreIsConnectedWhenTheStoreEnds)
{
    f.usbModels.append(FixtureType::Quarn1);
    SimConfig config = DefaultSimConfig(kServed);
    config.faults.replyLatencyMs = 20;
    ASSERT_TRUE(Open(config));
    ComposeLedLines(d);

    d.Menu("menuScript_StoreScript");
    ASSERT_TRUE(f.WaitFor([this] { return board->Model().Script().Count() >= 1; }));
    SimBoard* other = f.hid.AddBoard(DefaultSimConfig(FixtureType::Quarn1));
    QStringList otherTrace;
    other->SetTraceSink([&otherTrace](const QString& line) { otherTrace << line; });
    ASSERT_TRUE(f.WaitFor([this] { return board->Model().Script().Count() >= 3; }));
    EXPECT_TRUE(otherTrace.filter(QStringLiteral("RX F7")).isEmpty()) << "asked while the store ran";
    EXPECT_EQ(f.Status().Fixture(), kServed);

    ASSERT_TRUE(f.WaitFor([this] { return f.app->Panel(FixtureType::Quarn1) != nullptr; }));
    EXPECT_EQ(f.Status().Fixture(), FixtureType::Quarn1);
    EXPECT_EQ(board->Model().Script().Count(), kLedLines + 1);
    EXPECT_EQ(f.Console().filter(QStringLiteral("Script stored")).size(), 1);
    EXPECT_EQ(otherTrace.filter(QStringLiteral("RX F7")).size(), 1);
    EXPECT_TRUE(f.boxes.isEmpty()) << f.boxes.first().text.toStdString();
}

const HotplugCase HOTPLUG_CASES[] = {
    {"Mouse", Comer::Mouse},
    {"TwinBoard", Comer::TwinBoard},
    {"OtherModelBoard", Comer::OtherModelBoard},
};

INSTANTIATE_TEST_SUITE_P(Comers, HotplugE2E, ::testing::ValuesIn(HOTPLUG_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
