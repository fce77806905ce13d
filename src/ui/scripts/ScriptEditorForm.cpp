#include "scripts/ScriptEditorForm.h"

#include "app/MessageBoxes.h"
#include "app/WindowContext.h"
#include "connection/Session.h"
#include "panels/FeatureCheckList.h"
#include "scripts/ScriptDocumentFactory.h"
#include "scripts/ScriptEditorLayout.h"
#include "scripts/ScriptLedPanel.h"
#include "scripts/ScriptLinePanel.h"
#include "scripts/ScriptMotorPanel.h"
#include "scripts/ScriptWord.h"

#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace qz::ui {

namespace {

// The status bar panel the script texts go to.
constexpr int kStatusPanel = 1;

// The save and open dialogs of "Save Script" and "Load Script".
FileDialogRequest ScriptFileRequest(FileDialogRequest::Kind kind, const QString& folder)
{
    const bool save = kind == FileDialogRequest::Kind::Save;
    return {kind, save ? QStringLiteral("Save Script File") : QStringLiteral("Open Script File"), folder,
            QStringLiteral("Script Files (*.spt)"), QStringLiteral("spt")};
}

template <std::size_t N>
std::span<const std::uint8_t> View(const std::array<std::uint8_t, N>& bytes)
{
    return {bytes.data(), N};
}

}  // namespace

ScriptEditorForm::ScriptEditorForm(TFixtureType type, WindowContext& context)
    : ScriptEditorWindow(type), context_(context), layout_(ScriptLayoutFor(type)), console_(context.session.connection)
{
    Session& session = context.session;
    const ScriptEditorProfile& profile = ScriptProfileFor(type);
    document_ = CreateScriptDocument(profile, session.data, console_, *this);
    ops_ = new ScriptBoardOps(session, this);
    retrieval_ = new ScriptRetrieval(*ops_, session.connection, this);

    QFont look(QStringLiteral("Arial"));
    look.setPixelSize(13);
    look.setBold(true);
    setFont(look);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar_ = new QMenuBar(this);
    layout->setMenuBar(menuBar_);
    BuildMenu();

    const QSize client = ScriptEditorLook(type).clientSize;
    auto* area = new QWidget(this);
    area->setFixedSize(client);
    layout->addWidget(area);
    int top = 0;
    if (profile.motorCount > 0) {
        motors_ = new ScriptMotorPanel(profile, layout_, area);
        motors_->setGeometry(0, top, client.width(), layout_.motorsHeight);
        top += layout_.motorsHeight;
    }
    leds_ = new ScriptLedPanel(profile, layout_, area);
    leds_->setGeometry(0, top, client.width(), layout_.ledsHeight);
    top += layout_.ledsHeight;
    lines_ = new ScriptLinePanel(profile, layout_, area);
    lines_->setGeometry(0, top, client.width(), client.height() - top);
    setFixedSize(client.width(), client.height() + menuBar_->sizeHint().height());
    if (!layout_.featurePlaces.empty()) {
        featureList_ = new FeatureCheckList(area);
        connect(leds_, &ScriptLedPanel::featureFieldClicked, this, &ScriptEditorForm::OnFeatureField);
        connect(featureList_, &FeatureCheckList::featuresClicked, this, &ScriptEditorForm::OnFeaturesClicked);
    }

    connect(leds_, &ScriptLedPanel::styleChanged, this, &ScriptEditorForm::OnLEDStyle);
    connect(leds_, &ScriptLedPanel::brightnessChanged, this, &ScriptEditorForm::OnLEDBrightness);
    connect(lines_, &ScriptLinePanel::instructionClicked, this, &ScriptEditorForm::EnablePanelsFor);
    connect(lines_->InsertButton(), &QPushButton::clicked, this,
            [this] { ShowOutcome(document_->InsertAfter(ReadControls())); });
    connect(lines_->NextButton(), &QPushButton::clicked, this,
            [this] { ShowOutcome(document_->Next(ReadControls())); });
    connect(lines_->PreviousButton(), &QPushButton::clicked, this,
            [this] { ShowOutcome(document_->Previous(ReadControls())); });
    connect(lines_->DeleteButton(), &QPushButton::clicked, this, [this] { ShowOutcome(document_->Delete()); });

    // A new editor stands on line 1 of 1 with its first instruction chosen.
    lines_->ShowInstruction(layout_.instructionChosenAtStart ? std::optional(profile.initialInstruction)
                                                             : std::nullopt);
    EnablePanelsFor(lines_->Instruction());
    FillFeaturePlaces();
}

ScriptEditorForm::~ScriptEditorForm() = default;

QAction* ScriptEditorForm::AddAction(QMenu* menu, const char* name, const QString& text)
{
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

void ScriptEditorForm::BuildMenu()
{
    QMenu* menu = menuBar_->addMenu(QStringLiteral("Script Action"));
    menu->setObjectName(QStringLiteral("menuScriptAction"));
    connect(AddAction(menu, "menuScript_StoreScript", QStringLiteral("Store Script")), &QAction::triggered, this,
            &ScriptEditorForm::StoreScript);
    connect(AddAction(menu, "menuScript_RetrieveScript", QStringLiteral("Retrieve Script")), &QAction::triggered, this,
            &ScriptEditorForm::RetrieveScript);
    connect(AddAction(menu, "menuScript_SaveScript", QStringLiteral("Save Script")), &QAction::triggered, this,
            &ScriptEditorForm::SaveScript);
    connect(AddAction(menu, "menuScript_LoadScript", QStringLiteral("Load Script")), &QAction::triggered, this,
            &ScriptEditorForm::LoadScript);
    connect(AddAction(menu, "menuScript_ClearScript", QStringLiteral("Clear Script")), &QAction::triggered, this,
            &ScriptEditorForm::ClearScript);
    menu->addSeparator();
    connect(AddAction(menu, "menuScript_ResetScript", QStringLiteral("Reset Script")), &QAction::triggered, this,
            [this] {
                if (BoardMenuActs())
                    ops_->ResetScript();
            });
    connect(AddAction(menu, "menuScript_StartScript", QStringLiteral("Start Script")), &QAction::triggered, this,
            [this] {
                if (BoardMenuActs())
                    ops_->StartScript();
            });
    connect(AddAction(menu, "menuScript_StopScript", QStringLiteral("Stop Script")), &QAction::triggered, this, [this] {
        if (BoardMenuActs())
            ops_->StopScript();
    });
    menu->addSeparator();
    autoStart_ = AddAction(menu, "menuScript_AutoStart", layout_.autoStartCaption);
    autoStart_->setCheckable(true);
    connect(autoStart_, &QAction::triggered, this, [this](bool checked) {
        if (BoardMenuActs())
            ops_->SendScriptAutoStart(checked);
    });
}

bool ScriptEditorForm::BoardMenuActs() const
{
    return layout_.boardMenu;
}

void ScriptEditorForm::FillFeaturePlaces()
{
    auto& places = context_.session.data.ScriptFeatureList_XY;
    for (std::size_t i = 0; i < layout_.featurePlaces.size() && i + 1 < places.size(); ++i)
        places[i + 1] = layout_.featurePlaces[i];
}

// ---- showing -------------------------------------------------------------------

void ScriptEditorForm::showEvent(QShowEvent* event)
{
    ScriptEditorWindow::showEvent(event);
    if (event->spontaneous())
        return;
    const DeviceStatus& status = context_.session.status;
    autoStart_->setChecked(status.ScriptAutoStart());
    FillFeaturePlaces();
    ShowView(document_->ShowEditor(status.ScriptMemory()));
    ShowState();
}

ScriptControls ScriptEditorForm::ReadControls() const
{
    ScriptControls controls;
    controls.instruction = lines_->Instruction();
    controls.timeText = lines_->TimeText();
    for (int m = 1; motors_ != nullptr && m <= motors_->MotorCount(); ++m)
        controls.motors[static_cast<std::size_t>(m - 1)] = motors_->Setting(m);
    controls.waitEvent = lines_->WaitEvent();
    return controls;
}

void ScriptEditorForm::ShowView(const ScriptLineView& view)
{
    ScriptControls controls = ReadControls();
    ApplyLineView(controls, view, document_->DefaultControls());
    if (view.instruction || view.resetAll)
        lines_->ShowInstruction(controls.instruction);
    lines_->ShowTime(controls.timeText);
    if (view.waitEvent)
        lines_->ShowWaitEvent(controls.waitEvent);
    for (int m = 1; motors_ != nullptr && m <= motors_->MotorCount(); ++m) {
        const auto bit = static_cast<std::uint8_t>(1u << (m - 1));
        if (view.resetAll || (view.motorsShown & bit) || (view.sensorsShown & bit))
            motors_->ShowSetting(m, controls.motors[static_cast<std::size_t>(m - 1)]);
    }
    leds_->ShowLEDs(view);
    EnablePanelsFor(lines_->Instruction());
}

void ScriptEditorForm::ShowOutcome(const ScriptEditOutcome& outcome)
{
    if (outcome.shown)
        ShowView(*outcome.shown);
    if (outcome.timeText)
        lines_->ShowTime(*outcome.timeText);
    ShowState();
}

void ScriptEditorForm::ShowState()
{
    const ScriptDocument& doc = *document_;
    lines_->ShowCounts(doc.LineIndex(), doc.TotalLines(), doc.MemoryAvailable());
    lines_->EnableButtons(doc.PreviousEnabled(), doc.NextEnabled(), doc.InsertEnabled(), doc.DeleteEnabled());
    setWindowTitle(doc.Caption());
}

void ScriptEditorForm::EnablePanelsFor(std::uint8_t code)
{
    const ScriptPanelsEnabled panels = PanelsEnabledFor(code);
    if (motors_ != nullptr)
        motors_->setEnabled(panels.motors);
    leds_->setEnabled(panels.leds);
    lines_->SetWaitEventsEnabled(panels.waitEvents);
}

void ScriptEditorForm::ShowScriptError(const QString& text)
{
    MessageBoxes::Show(this, BoxKind::Error, text);
}

// ---- the LED controls ----------------------------------------------------------------

void ScriptEditorForm::HideFeatureList()
{
    if (featureList_ != nullptr)
        featureList_->hide();
}

void ScriptEditorForm::OnFeatureField(int n)
{
    ProgramData& data = context_.session.data;
    const FeatureListOpening opening =
        OpenFeatureList(featureList_->isVisible(), data.ScriptState.CurrentLED, static_cast<std::uint8_t>(n),
                        data.ScriptLEDDataArray[static_cast<std::size_t>(n)].LED_Feature);
    data.ScriptState.CurrentLED = opening.focus;
    const FeatureListPlace place = data.ScriptFeatureList_XY[static_cast<std::size_t>(n)];
    featureList_->Apply(opening, QPoint(place.left, place.top));
}

void ScriptEditorForm::OnFeaturesClicked(const FeatureChecks& checks, int item)
{
    const int n = context_.session.data.ScriptState.CurrentLED;
    FeatureChecks ticks = checks;
    const FeatureChoice choice = document_->ApplyFeatures(n, ticks, item);
    leds_->ShowFeatures(n, choice.text, choice.brightnessEnabled);
}

void ScriptEditorForm::OnLEDStyle(int n, TLED_Styles style)
{
    HideFeatureList();
    // The Quarn Controller II editor does not read its style lists.
    if (!document_->Profile().ledStyles)
        return;
    const int percent = leds_->BrightnessPercent(n);
    const int brightness = layout_.brightnessOnlyOnLED3 ? percent : PercentToPWM(static_cast<std::uint8_t>(percent));
    document_->SetLEDStyle(n, style, static_cast<std::uint8_t>(brightness));
}

void ScriptEditorForm::OnLEDBrightness(int n, int percent)
{
    HideFeatureList();
    const auto value = static_cast<std::uint8_t>(percent);
    document_->SetLEDBrightness(n, layout_.brightnessOnlyOnLED3 ? value : PercentToPWM(value));
}

// ---- "Script Action" -------------------------------------------------------------------

void ScriptEditorForm::StoreScript()
{
    if (!BoardMenuActs())
        return;
    const QList<QByteArray> records = document_->WordRecords(WordPlace::Store);
    QPointer<ScriptEditorForm> self(this);
    QPointer<QProgressDialog> progress(new QProgressDialog(QStringLiteral("Storing the script on the board"),
                                                           QStringLiteral("Cancel"), 0,
                                                           static_cast<int>(records.size()), this));
    progress->setWindowTitle(QStringLiteral("Store Script"));
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(500);
    progress->setAutoReset(false);
    connect(progress, &QProgressDialog::canceled, ops_, &ScriptBoardOps::Cancel);
    connect(ops_, &ScriptBoardOps::storeProgress, progress, [progress](int done, int total) {
        progress->setMaximum(total);
        progress->setValue(done);
    });
    ops_->StoreScript(document_->Profile().form, records);
    // The board may have been unplugged meanwhile, closing this window.
    if (self != nullptr)
        delete progress.data();
}

void ScriptEditorForm::RetrieveScript()
{
    if (!BoardMenuActs())
        return;
    ShowView(document_->BeginRetrieve());
    ShowState();
    retrieval_->Begin();
    if (layout_.retrieveStatusText)
        context_.session.connection.SbarInfoMsg(SCRIPT_RETRIEVED_TEXT, kStatusPanel);
}

void ScriptEditorForm::SaveScript()
{
    const QString path = fileDialog_(this, ScriptFileRequest(FileDialogRequest::Kind::Save, context_.programDir));
    if (path.isEmpty())
        return;
    document_->SaveFile(path);
    ShowState();
}

void ScriptEditorForm::LoadScript()
{
    ClearScript();
    const QString path = fileDialog_(this, ScriptFileRequest(FileDialogRequest::Kind::Open, context_.programDir));
    if (path.isEmpty())
        return;
    ShowOutcome(document_->LoadFile(path));
}

void ScriptEditorForm::ClearScript()
{
    ShowView(document_->ClearScript());
    ShowState();
}

// ---- words from the board ----------------------------------------------------------------

void ScriptEditorForm::TakeRetrievedWord(std::span<const std::uint8_t> payload)
{
    const bool end = document_->AddReceivedWord(payload);
    retrieval_->WordArrived(end);
    if (end)
        ShowView(document_->ShowCurrentLine());
    ShowState();
}

void ScriptEditorForm::AddScriptWord32(std::uint32_t word)
{
    TakeRetrievedWord(View(WordBytes32(word, WordPlace::Retrieve)));
}

void ScriptEditorForm::AddScriptWord40(const Uint40& word)
{
    TakeRetrievedWord(View(WordBytes40(word, WordPlace::Retrieve)));
}

void ScriptEditorForm::AddScriptWord64(std::uint64_t word)
{
    TakeRetrievedWord(View(WordBytes64(word, WordPlace::Retrieve)));
}

void ScriptEditorForm::SetMenuCheck(MenuMark mark, bool checked)
{
    if (mark == MenuMark::ScriptAutoStart)
        autoStart_->setChecked(checked);
}

}  // namespace qz::ui
