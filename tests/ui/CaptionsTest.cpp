// Every window carries its own caption, exactly as documented: nothing of
// the program's name is appended by the desktop.

#include "AppFixture.h"

#include "core/models/ModelTraits.h"
#include "ui/app/ApplicationSetup.h"
#include "ui/app/HelpWindow.h"
#include "ui/common/ModelWindows.h"
#include "ui/diagnostics/LedDriverStatusWindow.h"
#include "ui/firmware/FirmwareUpgradeWindow.h"
#include "ui/panels/PanelFactory.h"
#include "ui/scripts/ScriptEditorFactory.h"

#include <gmock/gmock.h>

#include <QApplication>

#include <memory>

namespace qz::test {
namespace {

TEST(Captions, TheApplicationSetsNoDisplayNameForQtToAppendToCaptions)
{
    const QString name = QApplication::applicationName();
    const QString version = QApplication::applicationVersion();
    ui::SetUpApplication(*qApp);
    EXPECT_EQ(QApplication::applicationName(), QStringLiteral("QuarnZorvel"));
    // A display name set by the program stays when the name changes, and Qt
    // appends it to every window's caption (" — QuarnZorvel"); unset, it
    // follows the name.
    QApplication::setApplicationName(QStringLiteral("probe"));
    EXPECT_EQ(QApplication::applicationDisplayName(), QStringLiteral("probe"));
    QApplication::setApplicationName(name);
    QApplication::setApplicationVersion(version);
}

TEST(Captions, EveryWindowShowsItsDocumentedCaption)
{
    AppFixture f;
    f.AddSerial(DefaultSimConfig(FixtureType::Glenk2));
    f.Start();
    const std::vector<std::pair<QWidget*, QString>> shared = {
        {f.Main(), QStringLiteral("Quarn Control Center")},
        {f.app->FormDebug(), QStringLiteral("Command Window")},
        {f.app->FormHelp(), QStringLiteral("Quarn Controller Help")},
        {f.app->FormLP55xx(), QStringLiteral("LP5569 Status")},
        {f.app->DlgComSetup(), QStringLiteral("Serial Port Setup")},
    };
    for (const auto& [window, caption] : shared) {
        window->show();
        EXPECT_EQ(ShownCaption(window), caption) << window->objectName().toStdString();
        if (window != f.Main())
            window->hide();
    }
    for (const ModelTraits& row : ModelTraits::All()) {
        std::unique_ptr<ui::ScriptEditorWindow> editor(ui::CreateScriptEditor(row.type, f.app->Context()));
        std::unique_ptr<ui::ControlPanelWindow> panel(ui::CreateControlPanel(row.type, f.app->Context(), editor.get()));
        panel->show();
        editor->show();
        EXPECT_EQ(ShownCaption(panel.get()), row.panelCaption) << row.panelClass;
        EXPECT_EQ(ShownCaption(editor.get()), QStringLiteral("Script")) << row.editorClass;
    }
}

}  // namespace
}  // namespace qz::test
