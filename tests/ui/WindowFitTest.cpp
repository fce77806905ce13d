// Every window of every model at the desktop fonts people use, from 8 to
// 14 pt: no label, button, check box, list, spinner or field cuts its text,
// and at the reference font each window opens at its documented size.

#include "AppFixture.h"
#include "support/QtPrinters.h"

#include "core/common/LedScriptInfo.h"
#include "core/models/ModelTraits.h"
#include "ui/app/ElidedLabel.h"
#include "ui/app/HelpWindow.h"
#include "ui/common/ModelWindows.h"
#include "ui/diagnostics/LedDriverStatusWindow.h"
#include "ui/firmware/FirmwareUpgradeWindow.h"
#include "ui/panels/PanelFactory.h"
#include "ui/scripts/ScriptEditorFactory.h"
#include "ui/widgets/ClientArea.h"
#include "ui/widgets/FeatureField.h"

#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QStyle>

#include <memory>

namespace qz::test {
namespace {

// The desktop's font for the life of a test.
class DesktopFont {
public:
    explicit DesktopFont(double points) : saved_(QApplication::font())
    {
        QFont font = saved_;
        font.setPointSizeF(points);
        QApplication::setFont(font);
    }
    ~DesktopFont() { QApplication::setFont(saved_); }
    DesktopFont(const DesktopFont&) = delete;
    DesktopFont& operator=(const DesktopFont&) = delete;

private:
    QFont saved_;
};

// The room a line edit's text needs: the text, the frame and the edit's
// own margins.
int LineEditNeeds(const QLineEdit* edit)
{
    const int frame = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) : 0;
    const QMargins margins = edit->textMargins() + edit->contentsMargins();
    constexpr int kEditInnerMargin = 2;  // QLineEdit's own, each side
    return edit->fontMetrics().horizontalAdvance(edit->text()) + 2 * frame + 2 * kEditInnerMargin + margins.left() +
           margins.right();
}

// Why a widget does not show its whole text, or empty when it does.
QString Clipped(const QWidget* w)
{
    QSize need;
    QString text;
    if (qobject_cast<const ui::ElidedLabel*>(w) != nullptr) {
        return {};  // shortens its text with "…" and shows it whole as its tooltip
    } else if (const auto* label = qobject_cast<const QLabel*>(w)) {
        need = label->minimumSizeHint();
        text = label->text();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        need = button->sizeHint();
        text = button->text();
    } else if (const auto* list = qobject_cast<const QComboBox*>(w)) {
        need = list->minimumSizeHint();
        text = list->currentText();
    } else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w)) {
        need = spin->minimumSizeHint();
        text = spin->text();
    } else if (const auto* group = qobject_cast<const QGroupBox*>(w)) {
        need = group->minimumSizeHint();
        text = group->title();
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
        // The field of a spinner or a list is measured with its owner.
        if (qobject_cast<const QAbstractSpinBox*>(w->parentWidget()) != nullptr ||
            qobject_cast<const QComboBox*>(w->parentWidget()) != nullptr)
            return {};
        need = QSize(LineEditNeeds(edit), edit->minimumSizeHint().height());
        text = edit->text();
    } else {
        return {};
    }
    if (w->width() >= need.width() && w->height() >= need.height())
        return {};
    return QStringLiteral("%1 \"%2\" is %3x%4, needs %5x%6")
        .arg(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName(), text)
        .arg(w->width())
        .arg(w->height())
        .arg(need.width())
        .arg(need.height());
}

QStringList ClippedIn(QWidget* window)
{
    QStringList clipped;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window))
            continue;
        const QString why = Clipped(w);
        if (!why.isEmpty())
            clipped << why;
    }
    return clipped;
}

// The longest texts the windows' fields show in use: every feature field
// with the widest choice the feature list can make, the time field with
// the longest time a script word holds.
void FillFieldsWithLongestTexts(QWidget* window)
{
    QString widest;
    for (const std::uint16_t hold : {0, 1, 2}) {
        for (const std::uint16_t ramp : {0, 4, 8}) {
            const QString text = FeatureText(static_cast<std::uint16_t>(hold | ramp));
            if (window->fontMetrics().horizontalAdvance(text) > window->fontMetrics().horizontalAdvance(widest))
                widest = text;
        }
    }
    for (ui::FeatureField* field : window->findChildren<ui::FeatureField*>())
        field->setText(widest);
    if (auto* time = window->findChild<QLineEdit*>(QStringLiteral("editTimeStamp")))
        time->setText(QStringLiteral("409.5"));
}

// Shown and laid out, as the user first sees it.
void Open(QWidget* window)
{
    window->show();
    // Every layout down to the status bars' own has run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// The font the documented sizes are drawn for: the board tools' 8 points.
constexpr double kReferencePoints = 8;

// A window opens at its documented client size, or at what its content
// needs where that is more, and never larger. At the reference font only
// the feature fields' widest text (which this desktop's font draws wider
// than the board tools' did) needs more.
void ExpectOpensAtItsSize(QWidget* window)
{
    auto* area = window->findChild<ui::ClientArea*>(QStringLiteral("clientArea"));
    ASSERT_NE(area, nullptr) << window->objectName().toStdString();
    EXPECT_EQ(area->size(), area->DocumentedSize().expandedTo(area->minimumSizeHint()))
        << window->objectName().toStdString();
    if (QApplication::font().pointSizeF() <= kReferencePoints && window->findChild<ui::FeatureField*>() == nullptr)
        EXPECT_EQ(area->size(), area->DocumentedSize()) << window->objectName().toStdString();
}

}  // namespace

class WindowFit : public ::testing::TestWithParam<double> {};

TEST_P(WindowFit, EveryWindowOfEveryModelShowsItsTextsWhole)
{
    DesktopFont font(GetParam());
    AppFixture f;
    f.PlugUsb(DefaultSimConfig(FixtureType::Quarn2));
    f.Start();
    ASSERT_TRUE(f.WaitConnected());

    QList<QWidget*> shared{f.Main(), f.app->FormDebug(), f.app->FormHelp(), f.app->FormLP55xx(), f.app->DlgComSetup()};
    for (QWidget* window : shared) {
        Open(window);
        EXPECT_THAT(ClippedIn(window), ::testing::IsEmpty()) << window->objectName().toStdString();
    }
    // With the board's identity shown.
    const QSize main = f.Main()->centralWidget()->size() + QSize(0, f.Main()->statusBar()->height());
    if (GetParam() <= kReferencePoints)
        EXPECT_EQ(main, QSize(ui::MainWindow::kWidth, ui::MainWindow::kHeightBoard));
    else
        EXPECT_GE(main.height(), ui::MainWindow::kHeightBoard);
    for (const ModelTraits& row : ModelTraits::All()) {
        std::unique_ptr<ui::ScriptEditorWindow> editor(ui::CreateScriptEditor(row.type, f.app->Context()));
        std::unique_ptr<ui::ControlPanelWindow> panel(ui::CreateControlPanel(row.type, f.app->Context(), editor.get()));
        for (QWidget* window : {static_cast<QWidget*>(panel.get()), static_cast<QWidget*>(editor.get())}) {
            FillFieldsWithLongestTexts(window);
            Open(window);
            EXPECT_THAT(ClippedIn(window), ::testing::IsEmpty()) << window->objectName().toStdString();
            ExpectOpensAtItsSize(window);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DesktopFonts, WindowFit, ::testing::Values(8.0, 9.0, 11.0, 14.0),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return std::to_string(static_cast<int>(info.param)) + "pt";
                         });

}  // namespace qz::test
