#include "ui/scripts/ScriptEditorForm.h"

#include "core/common/DesktopState.h"
#include "core/connection/Session.h"
#include "core/scripts/ScriptDocumentFactory.h"
#include "core/scripts/ScriptWord.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/Mnemonics.h"
#include "ui/common/WindowContext.h"
#include "ui/scripts/ScriptEditorLayout.h"
#include "ui/scripts/ScriptLedPanel.h"
#include "ui/scripts/ScriptLinePanel.h"
#include "ui/scripts/ScriptMotorPanel.h"
#include "ui/widgets/ClientArea.h"
#include "ui/widgets/FeatureCheckList.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace qz::ui {

namespace {

// Script files the "Recent Files" menu offers.
constexpr int kRecentFiles = 8;

// The status bar panel the script texts go to.
constexpr StatusPanel kStatusPanel = StatusPanel::Second;

// Why the Quarn Controller II editor's board items are disabled.
QString NoBoardScriptsQZ2Text()
{
    return QCoreApplication::translate(
        "qz::ui::ScriptEditorForm",
        "The Quarn Controller II editor keeps its scripts in files; it does not exchange them with the "
        "board.");
}

// The save and open dialogs of "Save Script" and "Load Script".
FileDialogRequest ScriptFileRequest(FileDialogRequest::Kind kind, const QString& folder)
{
    const bool save = kind == FileDialogRequest::Kind::Save;
    return {kind,
            save ? QCoreApplication::translate("qz::ui::ScriptEditorForm", "Save Script File")
                 : QCoreApplication::translate("qz::ui::ScriptEditorForm", "Open Script File"),
            folder, QCoreApplication::translate("qz::ui::ScriptEditorForm", "Script Files (*.spt)"),
            QStringLiteral("spt")};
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
    board_ = new ScriptBoardActions(context, *document_, this);
    connect(board_, &ScriptBoardActions::runningChanged, this, &ScriptEditorForm::EnableBoardItems);
    connect(board_, &ScriptBoardActions::retrievalEnded, this, &ScriptEditorForm::RetrievalEnded);
    connect(board_, &ScriptBoardActions::scriptStored, this, &ScriptEditorForm::MarkScriptKept);
    unaskedQuiet_ = new QTimer(this);
    unaskedQuiet_->setSingleShot(true);
    connect(unaskedQuiet_, &QTimer::timeout, this, &ScriptEditorForm::EndUnaskedWords);

    // The editors' bold face, at the desktop's size.
    QFont look = font();
    look.setFamilies({QStringLiteral("Arial"), look.family()});
    look.setBold(true);
    setFont(look);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar_ = new QMenuBar(this);
    layout->setMenuBar(menuBar_);
    BuildMenu();

    // The editor opens at its documented size, or larger where the font
    // needs it, and can be resized down to what its controls need.
    area_ = new ClientArea(ScriptEditorLook(type).clientSize, this);
    area_->setObjectName(QStringLiteral("clientArea"));
    auto* panels = new QVBoxLayout(area_);
    panels->setContentsMargins(0, 0, 0, 0);
    panels->setSpacing(0);
    if (profile.motorCount > 0) {
        motors_ = new ScriptMotorPanel(profile, layout_, area_);
        panels->addWidget(motors_);
    }
    leds_ = new ScriptLedPanel(profile, layout_, area_);
    panels->addWidget(leds_);
    lines_ = new ScriptLinePanel(profile, layout_, area_);
    panels->addWidget(lines_);
    panels->addStretch();
    layout->addWidget(area_);
    if (!layout_.featurePlaces.empty()) {
        featureList_ = new FeatureCheckList(area_);
        connect(leds_, &ScriptLedPanel::featureFieldClicked, this, &ScriptEditorForm::OnFeatureField);
        connect(featureList_, &FeatureCheckList::featuresClicked, this, &ScriptEditorForm::OnFeaturesClicked);
    }
    resize(sizeHint());
    // A script file dropped anywhere on the editor is loaded; its fields
    // take no drops of their own.
    setAcceptDrops(true);
    for (QLineEdit* field : findChildren<QLineEdit*>())
        field->setAcceptDrops(false);
    FillRecentMenu();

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
    // Delete removes the current line wherever the focus is, except in a
    // field, where it deletes text.
    auto* deleteLine = new QShortcut(QKeySequence::Delete, this);
    connect(deleteLine, &QShortcut::activated, this, [this] {
        if (lines_->DeleteButton()->isEnabled())
            lines_->DeleteButton()->click();
    });
    lines_->DeleteButton()->setToolTip(
        tr("Deletes the current line (%1)").arg(QKeySequence(QKeySequence::Delete).toString(QKeySequence::NativeText)));
    MnemonicGroup keys;
    AddMnemonics(menuBar_, keys);
    lines_->AddMnemonics(keys);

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
    QMenu* menu = menuBar_->addMenu(tr("Script Action"));
    menu->setObjectName(QStringLiteral("menuScriptAction"));
    connect(AddAction(menu, "menuScript_StoreScript", tr("Store Script")), &QAction::triggered, this,
            &ScriptEditorForm::StoreScript);
    connect(AddAction(menu, "menuScript_RetrieveScript", tr("Retrieve Script")), &QAction::triggered, this,
            &ScriptEditorForm::RetrieveScript);
    QAction* save = AddAction(menu, "menuScript_SaveScript", tr("Save Script"));
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, &ScriptEditorForm::SaveScript);
    QAction* load = AddAction(menu, "menuScript_LoadScript", tr("Load Script"));
    load->setShortcut(QKeySequence::Open);
    connect(load, &QAction::triggered, this, &ScriptEditorForm::LoadScript);
    recentMenu_ = menu->addMenu(tr("Recent Files"));
    recentMenu_->setObjectName(QStringLiteral("menuScript_RecentFiles"));
    connect(recentMenu_, &QMenu::aboutToShow, this, &ScriptEditorForm::FillRecentMenu);
    connect(AddAction(menu, "menuScript_ClearScript", tr("Clear Script")), &QAction::triggered, this,
            &ScriptEditorForm::ClearScript);
    menu->addSeparator();
    const auto request = [this, menu](const char* name, const QString& text, ScriptRequest which) {
        connect(AddAction(menu, name, text), &QAction::triggered, this, [this, which] {
            if (BoardMenuActs())
                board_->Request(which);
        });
    };
    request("menuScript_ResetScript", tr("Reset Script"), ScriptRequest::Reset);
    request("menuScript_StartScript", tr("Start Script"), ScriptRequest::Start);
    request("menuScript_StopScript", tr("Stop Script"), ScriptRequest::Stop);
    menu->addSeparator();
    autoStart_ = AddAction(menu, "menuScript_AutoStart", layout_.autoStartCaption);
    autoStart_->setCheckable(true);
    connect(autoStart_, &QAction::triggered, this, [this](bool checked) {
        if (BoardMenuActs())
            board_->Request(ScriptRequest::AutoStart, checked);
    });
    for (const char* name : {"menuScript_StoreScript", "menuScript_RetrieveScript", "menuScript_ResetScript",
                             "menuScript_StartScript", "menuScript_StopScript", "menuScript_AutoStart"})
        boardItems_ << menu->findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    boardItems_.removeAll(nullptr);
    if (!BoardMenuActs()) {
        // Items that would do nothing say why instead.
        menu->setToolTipsVisible(true);
        for (QAction* item : boardItems_) {
            item->setEnabled(false);
            item->setToolTip(NoBoardScriptsQZ2Text());
            item->setStatusTip(NoBoardScriptsQZ2Text());
        }
    }
}

void ScriptEditorForm::EnableBoardItems(bool running)
{
    if (!BoardMenuActs())
        return;
    // Without its board the editor keeps the script; its board items say
    // why they wait.
    const QString why = boardLost_
                            ? tr("The %1 is not connected; this comes back when one is.").arg(BoardTypeText(Model()))
                            : QString();
    for (QAction* item : boardItems_) {
        item->setEnabled(!running && !boardLost_);
        item->setToolTip(why);
        item->setStatusTip(why);
    }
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
    const bool keepsLines = document_->Profile().lineBudget > 0 && shownBefore_;
    shownBefore_ = true;
    {
        const DialogScope scope(*this);
        ShowView(document_->ShowEditor(status.ScriptMemory()));
    }
    // A cleared script has nothing to lose; the editors that keep their
    // lines while hidden keep what they measured against too.
    if (!keepsLines)
        MarkScriptKept();
    ShowState();
}

void ScriptEditorForm::closeEvent(QCloseEvent* event)
{
    // The editors with a fixed line budget keep their lines while hidden;
    // the others start cleared when shown again, so closing loses the script.
    // Without its board the editor goes when closed: it asks either way.
    const bool losesScript = document_->Profile().lineBudget == 0 || boardLost_;
    if (losesScript) {
        // A question already open (the user closing twice) keeps the window.
        if (DialogOpen() || !ConfirmDiscard(tr("closing the editor"))) {
            event->ignore();
            return;
        }
    }
    board_->EndForClosedWindow();
    HideFeatureList();
    ScriptEditorWindow::closeEvent(event);
}

bool ScriptEditorForm::ConfirmDiscard(const QString& what)
{
    // Nothing is remembered: once the user discards or saves, the script is
    // no longer unsaved, and what they compose afterwards is asked about
    // again (a quit another window cancelled let later edits go unasked).
    return MayDiscardScript(what);
}

void ScriptEditorForm::BoardGone()
{
    boardLost_ = true;
    board_->EndForClosedWindow();
    EnableBoardItems(board_->Running());
}

void ScriptEditorForm::BoardBack()
{
    boardLost_ = false;
    EnableBoardItems(board_->Running());
}

bool ScriptEditorForm::HoldsUnsavedScript() const
{
    return HasUnsavedScript();
}

QStringList ScriptEditorForm::RunningJobs() const
{
    return board_->Running() ? QStringList{board_->Current()->Name()} : QStringList{};
}

bool ScriptEditorForm::HasUnsavedScript() const
{
    const QList<QByteArray> words = document_->WordRecords(WordPlace::File);
    return !words.isEmpty() && words != keptWords_;
}

void ScriptEditorForm::MarkScriptKept()
{
    keptWords_ = document_->WordRecords(WordPlace::File);
    setWindowModified(false);
}

bool ScriptEditorForm::MayDiscardScript(const QString& what, bool keptOnDiscard)
{
    if (!HasUnsavedScript())
        return true;
    BoxAnswer answer = BoxAnswer::Cancel;
    {
        const DialogScope scope(*this);
        answer = MessageBoxes::AskToSave(
            this, tr("The script has changes that were not saved; %1 would lose them. Save the script "
                     "first?")
                      .arg(what));
    }
    if (answer == BoxAnswer::Discard) {
        // Told once: what the user let go is no longer "unsaved".
        if (keptOnDiscard)
            MarkScriptKept();
        return true;
    }
    return answer == BoxAnswer::Ok && SaveScript();
}

QString ScriptEditorForm::ChooseFile(FileDialogRequest::Kind kind)
{
    const DialogScope scope(*this);
    const QString path =
        fileDialog_(this, ScriptFileRequest(kind, ScriptFolder(context_.desktop, context_.documentsDir)));
    RememberScriptFolder(context_.desktop, path);
    return path;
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

void ScriptEditorForm::ShowState(bool checkUnsaved)
{
    const ScriptDocument& doc = *document_;
    lines_->ShowCounts(doc.LineIndex(), doc.TotalLines(), doc.MemoryAvailable());
    lines_->EnableButtons(doc.PreviousEnabled(), doc.NextEnabled(), doc.InsertEnabled(), doc.DeleteEnabled());
    // An unsaved script is marked in the caption the desktop's way.
    setWindowTitle(doc.Caption() + QStringLiteral("[*]"));
    if (checkUnsaved)
        setWindowModified(HasUnsavedScript());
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
    const DialogScope scope(*this);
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
    // Over the LED's brightness control, wherever the layout put it.
    featureList_->Apply(opening, FeatureCheckList::PlaceOver(leds_->FeatureListAnchor(opening.focus), area_));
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
    if (BoardMenuActs() && !boardLost_)
        board_->Store();
}

void ScriptEditorForm::RetrieveScript()
{
    // The script stays until the board's has come whole: a retrieval that
    // fails or is cancelled leaves it as it was, unsaved changes and all.
    if (!BoardMenuActs() || boardLost_ || board_->Running() ||
        !MayDiscardScript(tr("retrieving the board's script"), false))
        return;
    document_->BeginRetrieve();
    document_->BeginReceiving();
    if (!board_->Retrieve()) {
        document_->EndReceiving();
        return;
    }
    if (layout_.retrieveStatusText && board_->Retrieving())
        context_.session.connection.SbarInfoMsg(ScriptRetrievedText(), kStatusPanel);
}

void ScriptEditorForm::RetrievalEnded(const OperationResult& result)
{
    {
        // The problems the words brought, told once (a script that does
        // not fit, words of a wrong size).
        const DialogScope scope(*this);
        document_->EndReceiving();
    }
    // What arrived is the board's script, nothing the user would lose.
    if (result.Succeeded())
        MarkScriptKept();
    ShowState();
}

void ScriptEditorForm::EndUnaskedWords()
{
    unaskedQuiet_->stop();
    if (board_->Retrieving())
        return;
    {
        const DialogScope scope(*this);
        document_->EndReceiving();
    }
    ShowState();
}

bool ScriptEditorForm::SaveScript()
{
    const QString path = ChooseFile(FileDialogRequest::Kind::Save);
    if (path.isEmpty())
        return false;
    const bool saved = document_->SaveFile(path);
    if (saved) {
        MarkScriptKept();
        AddRecentFile(path);
    }
    ShowState();
    return saved;
}

void ScriptEditorForm::LoadScript()
{
    // Nothing is cleared before a file is chosen: a cancelled dialog keeps
    // the script (the document clears it when it reads the file).
    if (!MayDiscardScript(tr("loading a script file")))
        return;
    const QString path = ChooseFile(FileDialogRequest::Kind::Open);
    if (!path.isEmpty())
        LoadChosenFile(path);
}

void ScriptEditorForm::LoadScriptFile(const QString& path)
{
    if (!MayDiscardScript(tr("loading a script file")))
        return;
    if (!QFileInfo(path).isFile()) {
        // A recent file moved or deleted since: said, and gone from the list.
        if (context_.desktop != nullptr) {
            QStringList recent = context_.desktop->List(RecentFilesKey());
            recent.removeAll(path);
            context_.desktop->SetList(RecentFilesKey(), recent);
        }
        ShowScriptError(tr("The script file \"%1\" was not found.").arg(QDir::toNativeSeparators(path)));
        return;
    }
    LoadChosenFile(path);
}

void ScriptEditorForm::LoadChosenFile(const QString& path)
{
    const ScriptEditOutcome outcome = document_->LoadFile(path);
    ShowOutcome(outcome);
    MarkScriptKept();
    if (outcome.done)
        AddRecentFile(path);
}

QString ScriptEditorForm::RecentFilesKey() const
{
    // Script files are the model's: each editor keeps its own list.
    return QStringLiteral("recentScripts/") + objectName();
}

QStringList ScriptEditorForm::RecentFiles() const
{
    return context_.desktop != nullptr ? context_.desktop->List(RecentFilesKey()) : QStringList();
}

void ScriptEditorForm::AddRecentFile(const QString& path)
{
    if (context_.desktop != nullptr)
        context_.desktop->SetList(RecentFilesKey(),
                                  WithRecent(RecentFiles(), QFileInfo(path).absoluteFilePath(), kRecentFiles));
    FillRecentMenu();
}

void ScriptEditorForm::FillRecentMenu()
{
    recentMenu_->clear();
    const QStringList recent = RecentFiles();
    for (int i = 0; i < recent.size(); ++i) {
        // "&1 demo.spt": a digit to choose it, the folder in the tooltip.
        QAction* item = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(
            QFileInfo(recent[i]).fileName().replace(QLatin1Char('&'), QStringLiteral("&&"))));
        item->setToolTip(QDir::toNativeSeparators(recent[i]));
        const QString path = recent[i];
        connect(item, &QAction::triggered, this, [this, path] { LoadScriptFile(path); });
    }
    recentMenu_->setEnabled(!recent.isEmpty());
}

void ScriptEditorForm::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedScript(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void ScriptEditorForm::dropEvent(QDropEvent* event)
{
    const QString path = DroppedScript(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    LoadScriptFile(path);
}

QString ScriptEditorForm::DroppedScript(const QMimeData* mime)
{
    const QList<QUrl> urls = mime != nullptr ? mime->urls() : QList<QUrl>();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return {};
    const QString path = urls.first().toLocalFile();
    return QFileInfo(path).suffix().compare(QLatin1String("spt"), Qt::CaseInsensitive) == 0 ? path : QString();
}

void ScriptEditorForm::ClearScript()
{
    ShowView(document_->ClearScript());
    MarkScriptKept();
    ShowState();
}

// ---- words from the board ----------------------------------------------------------------

void ScriptEditorForm::TakeRetrievedWord(std::span<const std::uint8_t> payload)
{
    const bool unasked = !board_->Retrieving();
    if (unasked && !document_->Receiving())
        document_->BeginReceiving();
    const bool end = document_->AddReceivedWord(payload);
    board_->WordArrived(end);
    if (unasked) {
        if (end)
            EndUnaskedWords();
        else
            unaskedQuiet_->start(board_->QuietBound());
    }
    if (end)
        ShowView(document_->ShowCurrentLine());
    // Words arrive one by one: whether the script is unsaved is asked once
    // the last one is in.
    ShowState(end);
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
