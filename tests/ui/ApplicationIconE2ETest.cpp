// The application's icon on every window, so the task bar and the window
// switcher show it whether or not the desktop finds the installed theme icon.

#include "AppFixture.h"

#include "ui/app/HelpWindow.h"
#include "ui/common/ModelWindows.h"
#include "ui/diagnostics/LedDriverStatusWindow.h"
#include "ui/firmware/FirmwareUpgradeWindow.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QIcon>
#include <QImage>

using namespace qz;
using namespace qz::test;

TEST(ApplicationIconE2E, EveryWindowShowsTheApplicationIconInEverySize)
{
    // Set by an earlier test's program in this process: start without it.
    QApplication::setWindowIcon(QIcon());
    AppFixture f;
    f.PlugUsb(DefaultSimConfig(FixtureType::Quarn2));
    f.Start();
    ASSERT_TRUE(f.WaitConnected());
    ASSERT_NE(f.app->Panel(FixtureType::Quarn2), nullptr);
    ASSERT_NE(f.app->Editor(FixtureType::Quarn2), nullptr);

    const std::vector<QWidget*> windows = {f.Main(),
                                           f.app->FormDebug(),
                                           f.app->FormHelp(),
                                           f.app->FormPICUpgrade(),
                                           f.app->FormLP55xx(),
                                           f.app->DlgComSetup(),
                                           f.app->Panel(FixtureType::Quarn2),
                                           f.app->Editor(FixtureType::Quarn2)};
    for (QWidget* window : windows) {
        SCOPED_TRACE(window->objectName().toStdString());
        const QIcon icon = window->windowIcon();
        ASSERT_FALSE(icon.isNull());
        // Each size is the drawing made for it, not a scaled copy of another.
        for (int size : {16, 32, 48, 256}) {
            const QImage shown = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            const QImage drawn = QImage(QStringLiteral(":/icons/quarnzorvel-%1.png").arg(size))
                                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            ASSERT_FALSE(drawn.isNull()) << size;
            EXPECT_EQ(shown, drawn) << size;
        }
    }
}
