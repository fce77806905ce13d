// Entry point of the window tests: a QApplication, offscreen unless the
// environment asks for a real display.
#include "core/common/RuntimeFolder.h"
#include "support/CaseCost.h"

#include <QApplication>
#include <QWidget>

#include <gmock/gmock.h>

namespace {

// Our windows draw nothing themselves (no paint handlers, item models or
// delegates), so painting them offscreen ran only Qt's own drawing, at a
// third of what the window tests cost. Each window is still shown, laid out,
// mapped and activated as before; it only keeps its updates off, so nothing is
// drawn into a backing store no test looks at. QZ_TEST_PAINT=1 paints as usual.
class WindowsPaintNothing : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow())
                widget->setUpdatesEnabled(false);
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the desktop program does: CI runs without a login session.
    qz::ExportRuntimeFolder();
    QApplication app(argc, argv);
    WindowsPaintNothing paintNothing;
    if (qEnvironmentVariableIntValue("QZ_TEST_PAINT") == 0)
        app.installEventFilter(&paintNothing);
    ::testing::InitGoogleMock(&argc, argv);
    qz::test::InstallCaseCost();
    return RUN_ALL_TESTS();
}
