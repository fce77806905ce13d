// The program takes the desktop's look: with a dark palette every window and
// console stays readable (no light palette of our own, no fixed colours).

#include "AppFixture.h"
#include "ui/app/HelpWindow.h"
#include "ui/common/ConsoleColours.h"
#include "ui/common/ModelWindows.h"
#include "ui/diagnostics/LedDriverStatusWindow.h"
#include "ui/firmware/FirmwareUpgradeWindow.h"
#include "ui/widgets/ConsoleEdit.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

namespace qz::test {
namespace {

// A dark desktop palette, with light text on dark bases for every role that the windows and
// consoles draw with.
QPalette DarkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x2B, 0x2B, 0x2B));
    p.setColor(QPalette::WindowText, QColor(0xE6, 0xE6, 0xE6));
    p.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    p.setColor(QPalette::AlternateBase, QColor(0x26, 0x26, 0x26));
    p.setColor(QPalette::Text, QColor(0xE6, 0xE6, 0xE6));
    p.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::ButtonText, QColor(0xE6, 0xE6, 0xE6));
    p.setColor(QPalette::ToolTipBase, QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::ToolTipText, QColor(0xE6, 0xE6, 0xE6));
    p.setColor(QPalette::Highlight, QColor(0x3D, 0x7A, 0xD6));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0x8A, 0xB4, 0xF8));
    p.setColor(QPalette::LinkVisited, QColor(0xC5, 0x8A, 0xF9));
    return p;
}

// A light palette built from one background colour, with a white base and black text.
QPalette LightPalette()
{
    QPalette p(QColor(0xEF, 0xEF, 0xEF));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    return p;
}

// Every piece of text in the document against what it is drawn on: its own
// colours where it has them, the palette's otherwise.
void ExpectReadable(const QTextDocument& doc, const QPalette& palette, const char* what)
{
    // Counts the fragments checked, so a document with no visible text fails rather than passing
    // vacuously.
    int fragments = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        // A block's own background overrides the palette base, and a fragment's own background in
        // turn overrides the block's.
        const QColor blockBackground = block.blockFormat().hasProperty(QTextFormat::BackgroundBrush)
                                           ? block.blockFormat().background().color()
                                           : palette.color(QPalette::Base);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Fragments that are only whitespace are skipped, since their colour is never seen.
            if (fragment.text().trimmed().isEmpty())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            const QColor text = format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color()
                                                                                 : palette.color(QPalette::Text);
            const QColor background =
                format.hasProperty(QTextFormat::BackgroundBrush) ? format.background().color() : blockBackground;
            ++fragments;
            EXPECT_GE(ui::ContrastRatio(text, background), ui::MIN_TEXT_CONTRAST)
                << what << ": \"" << fragment.text().left(40).toStdString() << "\" " << text.name().toStdString()
                << " on " << background.name().toStdString();
        }
    }
    EXPECT_GT(fragments, 0) << what;
}

// For both palettes, each console colour must reach MIN_TEXT_CONTRAST against the base. Blue must
// keep hue 240 and red hue 0 so the two stay distinguishable. The black-on-white check pins
// ContrastRatio to its 21:1 maximum.
TEST(ConsoleColours, BlueAndRedStayReadableAndDistinctOnLightAndDarkBackgrounds)
{
    for (const QPalette& palette : {LightPalette(), DarkPalette()}) {
        const QColor base = palette.color(QPalette::Base);
        for (ConsoleColour colour : {ConsoleColour::Black, ConsoleColour::Blue, ConsoleColour::Red})
            EXPECT_GE(ui::ContrastRatio(ui::ConsoleTextColour(colour, palette), base), ui::MIN_TEXT_CONTRAST)
                << static_cast<int>(colour) << " on " << base.name().toStdString();
        const QColor blue = ui::ConsoleTextColour(ConsoleColour::Blue, palette);
        const QColor red = ui::ConsoleTextColour(ConsoleColour::Red, palette);
        EXPECT_EQ(blue.hslHue(), 240) << blue.name().toStdString();
        EXPECT_EQ(red.hslHue(), 0) << red.name().toStdString();
    }
    EXPECT_NEAR(ui::ContrastRatio(Qt::black, Qt::white), 21.0, 0.01);
}

// Sets the dark palette application-wide for the lifetime of one test and restores the saved
// palette on destruction, so later tests in the same process see the original.
struct DarkDesktop {
    DarkDesktop() : saved(QApplication::palette()) { QApplication::setPalette(DarkPalette()); }
    ~DarkDesktop() { QApplication::setPalette(saved); }
    QPalette saved;
};

TEST(DarkPalette, WindowsConsoleAndHelpPageAreReadable)
{
    DarkDesktop dark;
    AppFixture f;
    f.PlugUsb(DefaultSimConfig(FixtureType::Quarn2));
    f.Start();
    ASSERT_TRUE(f.WaitConnected());
    // After Start and the connection, the application palette must still be exactly the one set by
    // DarkDesktop.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), DarkPalette().color(QPalette::Window))
        << "the program must not impose a palette of its own";

    // The command window's console: status lines, and the blue and red ones.
    ui::CommandWindow* commands = f.app->FormDebug();
    commands->AddConsoleLine(QStringLiteral("a blue line"), ConsoleColour::Blue);
    commands->AddConsoleLine(QStringLiteral("a red line"), ConsoleColour::Red);
    auto* console = commands->findChild<ui::ConsoleEdit*>(QStringLiteral("memoConsole"));
    ASSERT_NE(console, nullptr);
    // Flush puts the two added lines into the document before it is examined.
    console->Flush();
    ASSERT_GE(console->document()->blockCount(), 2);
    ExpectReadable(*console->document(), console->palette(), "console");

    // The help page, with its own style sheet.
    ui::HelpWindow* help = f.app->FormHelp();
    // The help folder is the test data directory, a macro defined at build time that must expand
    // to a string literal for QStringLiteral.
    help->SetHelpFolder(QStringLiteral(QZ_TEST_DATA_DIR));
    help->show();
    ASSERT_THAT(help->ShownText().toStdString(), ::testing::HasSubstr("Connecting a USB board"));
    auto* browser = help->findChild<QTextBrowser*>(QStringLiteral("browserHelp"));
    ExpectReadable(*browser->document(), browser->palette(), "help page");

    // Every control of every window draws with the desktop's colours.
    const QList<QWidget*> windows{f.Main(),
                                  commands,
                                  help,
                                  f.app->FormPICUpgrade(),
                                  f.app->FormLP55xx(),
                                  f.app->Panel(FixtureType::Quarn2),
                                  f.app->Editor(FixtureType::Quarn2)};
    int checked = 0;
    for (QWidget* window : windows) {
        ASSERT_NE(window, nullptr);
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        // The top-level window itself is checked along with all of its descendants.
        widgets.prepend(window);
        for (QWidget* w : widgets) {
            const QPalette& p = w->palette();
            const std::string name = (window->objectName() + '/' + w->objectName()).toStdString();
            EXPECT_GE(ui::ContrastRatio(p.color(QPalette::WindowText), p.color(QPalette::Window)),
                      ui::MIN_TEXT_CONTRAST)
                << name;
            EXPECT_GE(ui::ContrastRatio(p.color(QPalette::Text), p.color(QPalette::Base)), ui::MIN_TEXT_CONTRAST)
                << name;
            EXPECT_GE(ui::ContrastRatio(p.color(QPalette::ButtonText), p.color(QPalette::Button)),
                      ui::MIN_TEXT_CONTRAST)
                << name;
            // A style sheet naming any colour property would override the desktop palette. The
            // case-insensitive search for "color" also catches properties such as
            // background-color.
            EXPECT_FALSE(w->styleSheet().contains(QStringLiteral("color"), Qt::CaseInsensitive)) << name;
            ++checked;
        }
    }
    // Requiring more than 100 widgets guards against the window list or the findChildren calls
    // covering too little.
    EXPECT_GT(checked, 100);
}

}  // namespace
}  // namespace qz::test
