// The source layout: one include root, and no folder that includes a folder
// which includes it back (directly or round a longer loop).

#include "support/FolderGraph.h"

#include <gmock/gmock.h>

namespace qz::test {
namespace {

struct CycleCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> edges;
    int cycles;
    const char* mentioned;  // an include the report must show
};

void PrintTo(const CycleCase& c, std::ostream* os)
{
    *os << c.name;
}

class FolderCycles : public ::testing::TestWithParam<CycleCase> {};

TEST_P(FolderCycles, AreFoundWithTheIncludesThatMakeThem)
{
    const CycleCase& c = GetParam();
    FolderGraph graph;
    for (const auto& [from, to] : c.edges)
        graph.Add(QString::fromLatin1(from), QString::fromLatin1(to), QStringLiteral("%1 -> %2").arg(from, to));
    const QStringList cycles = graph.Cycles();
    ASSERT_EQ(cycles.size(), c.cycles) << cycles.join(QLatin1Char('\n')).toStdString();
    if (c.mentioned != nullptr) {
        EXPECT_TRUE(cycles.join(QLatin1Char('\n')).contains(QString::fromLatin1(c.mentioned)))
            << cycles.join(QLatin1Char('\n')).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Graphs, FolderCycles,
    ::testing::Values(
        CycleCase{"Layers", {{"ui/app", "ui/common"}, {"ui/common", "core/common"}, {"cli", "core/link"}}, 0, nullptr},
        CycleCase{"Diamond", {{"a", "b"}, {"a", "c"}, {"b", "d"}, {"c", "d"}}, 0, nullptr},
        CycleCase{"SameFolder", {{"a", "a"}}, 0, nullptr},
        CycleCase{
            "TwoFolders", {{"core/common", "core/link"}, {"core/link", "core/common"}}, 1, "core/common -> core/link"},
        CycleCase{"RoundThree", {{"a", "b"}, {"b", "c"}, {"c", "a"}, {"c", "d"}}, 1, "c -> a"},
        CycleCase{"TwoSeparate", {{"a", "b"}, {"b", "a"}, {"x", "y"}, {"y", "x"}, {"a", "x"}}, 2, "y -> x"}),
    [](const auto& info) { return std::string(info.param.name); });

class SourceLayout : public ::testing::Test {
protected:
    static void SetUpTestSuite() { scan_ = new IncludeScan(ScanIncludes(QStringLiteral(QZ_SOURCE_DIR), "generated/")); }
    static void TearDownTestSuite()
    {
        delete scan_;
        scan_ = nullptr;
    }
    static IncludeScan* scan_;
};

IncludeScan* SourceLayout::scan_ = nullptr;

TEST_F(SourceLayout, EveryIncludeNamesItsFileFromTheRoot)
{
    ASSERT_GT(scan_->files, 100);
    EXPECT_TRUE(scan_->unresolved.isEmpty()) << scan_->unresolved.join(QLatin1Char('\n')).toStdString();
}

TEST_F(SourceLayout, NoFolderIncludesOneThatIncludesItBack)
{
    const QStringList cycles = scan_->graph.Cycles();
    EXPECT_TRUE(cycles.isEmpty()) << cycles.join(QLatin1Char('\n')).toStdString();
}

// The layers: hex (the HEX import and `zorvel hex`) knows no Qt and nothing
// else of ours; the front program knows only hex; the core knows no window,
// simulator or command line; render (pictures on QtGui) and the simulator
// know only the core; the windows and the command line may use both (the
// simulator for --simulate).
TEST_F(SourceLayout, TopFoldersIncludeOnlyTheLayersBelow)
{
    const QString hex = QStringLiteral("hex");
    const QMap<QString, QStringList> allowed{
        {hex, {}},
        {QStringLiteral("front"), {hex}},
        {QStringLiteral("core"), {hex}},
        {QStringLiteral("sim"), {QStringLiteral("core"), hex}},
        {QStringLiteral("render"), {QStringLiteral("core"), hex}},
        {QStringLiteral("cli"), {QStringLiteral("core"), QStringLiteral("render"), QStringLiteral("sim"), hex}},
        {QStringLiteral("ui"), {QStringLiteral("core"), QStringLiteral("render"), QStringLiteral("sim"), hex}}};
    const auto top = [](const QString& folder) { return folder.section(QLatin1Char('/'), 0, 0); };
    const FolderGraph& graph = scan_->graph;
    QStringList wrong;
    for (const QString& from : graph.Folders()) {
        for (const QString& to : graph.Targets(from)) {
            const QString layer = top(from);
            if (top(to) != layer && !allowed.value(layer).contains(top(to)))
                wrong.append(graph.Example(from, to));
        }
    }
    EXPECT_THAT(graph.Folders(), ::testing::IsSupersetOf({QStringLiteral("core/common"), QStringLiteral("ui/app")}));
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace qz::test
