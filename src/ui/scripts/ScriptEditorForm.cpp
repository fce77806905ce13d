/*
 * A script editor window for one fixture type, built from its profile and layout: a menu bar,
 * motor, LED and line panels, and beside them a line overview table over a timeline. Every change
 * to the lines follows one path: snapshot the ScriptDocument, run the edit, push the change since
 * the snapshot as an already-done undo step, then show the outcome, which refreshes the counts,
 * the caption and the overview. Board items go through ScriptBoardActions. Words from the board,
 * asked for or arriving on their own, are gathered into a single undo step. keptWords_ and the
 * undo stack's clean state together decide whether the script counts as unsaved.
 */
#include "ui/scripts/ScriptEditorForm.h"

#include "core/common/DesktopState.h"
#include "core/connection/Session.h"
#include "core/scripts/ScriptDocumentFactory.h"
#include "core/scripts/ScriptJson.h"
#include "core/scripts/ScriptWord.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/Mnemonics.h"
#include "ui/common/WindowContext.h"
#include "ui/scripts/ScriptEditorLayout.h"
#include "ui/scripts/ScriptLedPanel.h"
#include "ui/scripts/ScriptLinePanel.h"
#include "ui/scripts/ScriptMotorPanel.h"
#include "ui/scripts/ScriptOverviewModel.h"
#include "ui/widgets/ClientArea.h"
#include "ui/widgets/FeatureCheckList.h"
#include "ui/widgets/TimelineView.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QShowEvent>
#include <QTableView>
#include <QTimer>
#include <QUndoStack>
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
    // Translated under the form's class context, so this free function's text sits with the form's
    // tr() strings.
    return QCoreApplication::translate(
        "qz::ui::ScriptEditorForm",
        "The Quarn Controller II editor keeps its scripts in files; it does not exchange them with the "
        "board.");
}

// The save and open dialogs of "Save Script" and "Load Script".
FileDialogRequest ScriptFileRequest(FileDialogRequest::Kind kind, const QString& folder)
{
    // Save and open share the folder and filter; only the dialog title differs.
    const bool save = kind == FileDialogRequest::Kind::Save;
    return {kind,
            save ? QCoreApplication::translate("qz::ui::ScriptEditorForm", "Save Script File")
                 : QCoreApplication::translate("qz::ui::ScriptEditorForm", "Open Script File"),
            folder, QCoreApplication::translate("qz::ui::ScriptEditorForm", "Script Files (*.spt)"),
            QStringLiteral("spt")};
}

// Undo steps an editor keeps; a step holds only the lines its edit changed.
constexpr int kUndoSteps = 100;

// Lines copied from an editor: pasted as they are into an editor of the
// same word form while the clipboard still holds their text.
struct CopiedLines {
    // The lines themselves, used as they are on a paste.
    ScriptLinesClip clip;
    // The clipboard text set from the clip; a paste compares against it to tell whether the
    // clipboard still holds these lines.
    QString text;
};
CopiedLines& LastCopied()
{
    // A function-local static: every editor in the program shares this one last copy, so lines
    // copied in one editor can paste into another of the same form.
    static CopiedLines copied;
    return copied;
}

// One edit of the lines: already done when it is pushed.
class ScriptEditCommand : public QUndoCommand {
public:
    // apply_ is called with true to undo the edit and with false to redo it.
    ScriptEditCommand(const QString& text, std::function<void(bool undo)> apply)
        : QUndoCommand(text), apply_(std::move(apply))
    {
    }
    void undo() override { apply_(true); }
    void redo() override
    {
        // QUndoStack::push calls redo() at once. done_ starts true, so that first call does
        // nothing, because the edit is already made; std::exchange clears the flag, and every
        // later redo applies the change.
        if (!std::exchange(done_, false))
            apply_(false);
    }

private:
    std::function<void(bool undo)> apply_;
    bool done_ = true;
};

template <std::size_t N>
std::span<const std::uint8_t> View(const std::array<std::uint8_t, N>& bytes)
{
    // A view onto the array's N bytes, with no copy; the array must outlive the span, which holds
    // for the temporaries passed straight into TakeRetrievedWord.
    return {bytes.data(), N};
}

}  // namespace

ScriptEditorForm::ScriptEditorForm(FixtureType type, WindowContext& context)
    : ScriptEditorWindow(type), context_(context), layout_(ScriptLayoutFor(type)), console_(context.session.connection)
{
    Session& session = context.session;
    const ScriptEditorProfile& profile = ScriptProfileFor(type);
    // The document is made first: the board actions take a reference to it, and the document takes
    // the console and this window.
    document_ = CreateScriptDocument(profile, session.data, console_, *this);
    board_ = new ScriptBoardActions(context, *document_, this);
    connect(board_, &ScriptBoardActions::runningChanged, this, &ScriptEditorForm::EnableBoardItems);
    connect(board_, &ScriptBoardActions::retrievalEnded, this, &ScriptEditorForm::RetrievalEnded);
    connect(board_, &ScriptBoardActions::scriptStored, this, &ScriptEditorForm::MarkScriptKept);
    // Single-shot and restarted by each unasked word. It fires EndUnaskedWords once the board has
    // been quiet for QuietBound().
    unaskedQuiet_ = new QTimer(this);
    unaskedQuiet_->setSingleShot(true);
    connect(unaskedQuiet_, &QTimer::timeout, this, &ScriptEditorForm::EndUnaskedWords);

    // The editors' bold face, at the desktop's size.
    QFont look = font();
    // Arial comes first, with the current family as the fallback.
    look.setFamilies({QStringLiteral("Arial"), look.family()});
    look.setBold(true);
    setFont(look);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar_ = new QMenuBar(this);
    layout->setMenuBar(menuBar_);
    // BuildMenu also builds the Edit menu and creates undo_, which ShowState and PushChange use,
    // so it has to run before anything below can show state.
    BuildMenu();

    // The editor opens at its documented size, or larger where the font
    // needs it, and can be resized down to what its controls need.
    area_ = new ClientArea(ScriptEditorLook(type).clientSize, this);
    area_->setObjectName(QStringLiteral("clientArea"));
    auto* panels = new QVBoxLayout(area_);
    panels->setContentsMargins(0, 0, 0, 0);
    panels->setSpacing(0);
    // Without motors motors_ stays null. ReadControls, ShowView and EnablePanelsFor check for
    // this.
    if (profile.motorCount > 0) {
        motors_ = new ScriptMotorPanel(profile, layout_, area_);
        panels->addWidget(motors_);
    }
    leds_ = new ScriptLedPanel(profile, layout_, area_);
    panels->addWidget(leds_);
    lines_ = new ScriptLinePanel(profile, layout_, area_);
    panels->addWidget(lines_);
    panels->addStretch();
    // The line overview beside the working line; the window grows to hold it.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    // The client area keeps its own width at the top; the overview, at stretch 1, takes any extra
    // width.
    row->addWidget(area_, 0, Qt::AlignTop);
    // BuildOverview creates table_, overview_, timeline_ and the lblGoToTime label, which the
    // mnemonics and FollowLines below need.
    row->addWidget(BuildOverview(), 1);
    layout->addLayout(row);
    // The feature handlers dereference featureList_, so they are connected only when the list
    // exists.
    if (!layout_.featurePlaces.empty()) {
        featureList_ = new FeatureCheckList(area_);
        connect(leds_, &ScriptLedPanel::featureFieldClicked, this, &ScriptEditorForm::OnFeatureField);
        connect(featureList_, &FeatureCheckList::featuresClicked, this, &ScriptEditorForm::OnFeaturesClicked);
    }
    // Sized only after every panel and the overview are in the layout.
    resize(sizeHint());
    // A script file dropped anywhere on the editor is loaded; its fields
    // take no drops of their own.
    setAcceptDrops(true);
    // Only fields that exist at this point are covered; any field made later would still take
    // drops.
    for (QLineEdit* field : findChildren<QLineEdit*>())
        field->setAcceptDrops(false);
    // Filled now so the submenu starts enabled or disabled correctly; aboutToShow refills it each
    // time it opens.
    FillRecentMenu();

    connect(leds_, &ScriptLedPanel::styleChanged, this, &ScriptEditorForm::OnLEDStyle);
    connect(leds_, &ScriptLedPanel::brightnessChanged, this, &ScriptEditorForm::OnLEDBrightness);
    connect(lines_, &ScriptLinePanel::instructionClicked, this, &ScriptEditorForm::EnablePanelsFor);
    // Insert, Next and Previous give the document the controls as they stand when the button is
    // clicked. Each one becomes an undo step through RunEdit, but only if the lines really
    // changed.
    connect(lines_->InsertButton(), &QPushButton::clicked, this,
            [this] { RunEdit(tr("Insert After"), [this] { return document_->InsertAfter(ReadControls()); }); });
    connect(lines_->NextButton(), &QPushButton::clicked, this,
            [this] { RunEdit(tr("Change Line"), [this] { return document_->Next(ReadControls()); }); });
    connect(lines_->PreviousButton(), &QPushButton::clicked, this,
            [this] { RunEdit(tr("Change Line"), [this] { return document_->Previous(ReadControls()); }); });
    connect(lines_->DeleteButton(), &QPushButton::clicked, this,
            [this] { RunEdit(tr("Delete"), [this] { return document_->Delete(); }); });
    // Delete removes the current line wherever the focus is, except in a
    // field, where it deletes text; in the table, the rows selected.
    auto* deleteLine = new QShortcut(QKeySequence::Delete, this);
    // Several rows selected in the table are deleted as a block. Anywhere else, the Delete button
    // is clicked only while enabled, so the key obeys the same rules as the button.
    connect(deleteLine, &QShortcut::activated, this, [this] {
        if (table_->hasFocus() && SelectedLines().size() > 1)
            DeleteSelectedLines();
        else if (lines_->DeleteButton()->isEnabled())
            lines_->DeleteButton()->click();
    });
    // The tooltip shows the Delete key in the platform's own notation.
    lines_->DeleteButton()->setToolTip(
        tr("Deletes the current line (%1)").arg(QKeySequence(QKeySequence::Delete).toString(QKeySequence::NativeText)));
    MnemonicGroup keys;
    AddMnemonics(menuBar_, keys);
    lines_->AddMnemonics(keys);
    // The go-to-time label exists only after BuildOverview, so this has to follow it.
    AddMnemonic(findChild<QLabel*>(QStringLiteral("lblGoToTime")), keys);

    // A new editor stands on line 1 of 1 with its first instruction chosen.
    lines_->ShowInstruction(layout_.instructionChosenAtStart ? std::optional(profile.initialInstruction)
                                                             : std::nullopt);
    // Run after the instruction is shown, so the panels match what the line panel now reports.
    EnablePanelsFor(lines_->Instruction());
    FillFeaturePlaces();
    // Brings the table and timeline into line with the document's current line before the first
    // show.
    FollowLines();
}

ScriptEditorForm::~ScriptEditorForm()
{
    // The steps show lines on this window: none may run while it goes.
    undo_->disconnect(this);
}

QAction* ScriptEditorForm::AddAction(QMenu* menu, const char* name, const QString& text)
{
    QAction* action = menu->addAction(text);
    // The object name is how BuildMenu later finds the board items with findChild.
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

void ScriptEditorForm::BuildEditMenu()
{
    undo_ = new QUndoStack(this);
    // QUndoStack applies a limit only while it is empty, so this is set before any push. Past 100
    // steps, the oldest are dropped.
    undo_->setUndoLimit(kUndoSteps);
    // Undo or redo back to the saved step changes the clean state, and ShowState then clears the
    // caption's modified mark.
    connect(undo_, &QUndoStack::cleanChanged, this, [this] { ShowState(); });
    QMenu* menu = menuBar_->addMenu(tr("Edit"));
    menu->setObjectName(QStringLiteral("menuEdit"));
    // These actions follow the stack: enabled only when there is a step, and "Undo" followed by
    // that step's text.
    QAction* undo = undo_->createUndoAction(this, tr("Undo"));
    undo->setObjectName(QStringLiteral("menuEdit_Undo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = undo_->createRedoAction(this, tr("Redo"));
    redo->setObjectName(QStringLiteral("menuEdit_Redo"));
    // Ctrl+Shift+Z is added beside the platform's Redo key, so both work wherever the two differ.
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence::Redo});
    menu->addAction(undo);
    menu->addAction(redo);
    menu->addSeparator();
    cut_ = AddAction(menu, "menuEdit_Cut", tr("Cut Lines"));
    cut_->setShortcut(QKeySequence::Cut);
    connect(cut_, &QAction::triggered, this, &ScriptEditorForm::CutLines);
    copy_ = AddAction(menu, "menuEdit_Copy", tr("Copy Lines"));
    copy_->setShortcut(QKeySequence::Copy);
    connect(copy_, &QAction::triggered, this, &ScriptEditorForm::CopyLines);
    paste_ = AddAction(menu, "menuEdit_Paste", tr("Paste Lines"));
    paste_->setShortcut(QKeySequence::Paste);
    connect(paste_, &QAction::triggered, this, &ScriptEditorForm::PasteLines);
    // No shortcut here: the Delete key goes through the QShortcut set up in the constructor.
    deleteLines_ = AddAction(menu, "menuEdit_DeleteLines", tr("Delete Lines"));
    connect(deleteLines_, &QAction::triggered, this, &ScriptEditorForm::DeleteSelectedLines);
    moveUp_ = AddAction(menu, "menuEdit_MoveUp", tr("Move Lines Up"));
    moveUp_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
    connect(moveUp_, &QAction::triggered, this, [this] { MoveSelectedLines(true); });
    moveDown_ = AddAction(menu, "menuEdit_MoveDown", tr("Move Lines Down"));
    moveDown_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
    connect(moveDown_, &QAction::triggered, this, [this] { MoveSelectedLines(false); });
    menu->addSeparator();
    QAction* goTo = AddAction(menu, "menuEdit_GoToTime", tr("Go to Time"));
    goTo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_G), QKeySequence::Find});
    // Selecting the field's text lets a newly typed time replace the old one.
    connect(goTo, &QAction::triggered, this, [this] {
        findTime_->setFocus();
        findTime_->selectAll();
    });
}

QWidget* ScriptEditorForm::BuildOverview()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("overviewPanel"));
    auto* column = new QVBoxLayout(panel);
    auto* find = new QHBoxLayout;
    auto* label = new QLabel(tr("Go to time (s):"), panel);
    label->setObjectName(QStringLiteral("lblGoToTime"));
    label->setTextFormat(Qt::PlainText);
    findTime_ = new QLineEdit(panel);
    findTime_->setObjectName(QStringLiteral("editGoToTime"));
    findTime_->setToolTip(tr("The first line at this time or later (%1)")
                              .arg(QKeySequence(Qt::CTRL | Qt::Key_G).toString(QKeySequence::NativeText)));
    label->setBuddy(findTime_);
    find->addWidget(label);
    find->addWidget(findTime_, 1);
    column->addLayout(find);
    // The table gets focus only for a time that parsed. After an error box, the field keeps focus
    // so the time can be corrected.
    connect(findTime_, &QLineEdit::returnPressed, this, [this] {
        if (GoToTime(findTime_->text()))
            table_->setFocus();
    });

    overview_ = new ScriptOverviewModel(*document_, this);
    table_ = new QTableView(panel);
    table_->setObjectName(QStringLiteral("tableLines"));
    table_->setModel(overview_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The table is read-only; the lines change only through the panels and the Edit items.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setTabKeyNavigation(false);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    // Rows of one height: a long script's rows are never measured.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row is one line of the font's height plus 6 pixels.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Each column before the summary is as wide as its header plus four zeros; for example, a
    // header "Time" gets the width of "Time0000". The last column stretches.
    for (int c = 0; c < ScriptOverviewModel::SummaryColumn; ++c)
        table_->setColumnWidth(c, table_->fontMetrics().horizontalAdvance(
                                      overview_->headerData(c, Qt::Horizontal).toString() + QStringLiteral("0000")));
    column->addWidget(table_, 1);
    // The script's timeline under its lines: a click chooses a line.
    timeline_ = new TimelineView(panel);
    timeline_->setObjectName(QStringLiteral("timelineScript"));
    timeline_->SetDocument(document_.get());
    column->addWidget(timeline_, 1);
    connect(timeline_, &TimelineView::lineActivated, this, &ScriptEditorForm::ChooseLine);
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!following_ && current.isValid())
                    ChooseLine(current.row() + 1);
            });
    // Cut, copy, delete and move depend on the selection, so any change in it updates them.
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ScriptEditorForm::EnableEditItems);
    // Home and End go to the first and last line.
    table_->installEventFilter(this);
    return panel;
}

bool ScriptEditorForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Home || key->key() == Qt::Key_End) && key->modifiers() == Qt::NoModifier) {
            // End goes to the last row, rowCount() - 1; Home goes to row 0. The resulting
            // currentRowChanged chooses that line.
            const int row = key->key() == Qt::Key_End ? overview_->rowCount() - 1 : 0;
            table_->setCurrentIndex(overview_->index(row, 0));
            // Consumed, so the table's own Home and End handling does not also run.
            return true;
        }
    }
    // Other events, and keys in other watched objects, go to the base class.
    return ScriptEditorWindow::eventFilter(watched, event);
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
    // Each request item sends its request only when this layout uses the board menu.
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
    // The caption comes from the layout. The triggered signal carries the new check state, which
    // is sent as enable.
    autoStart_ = AddAction(menu, "menuScript_AutoStart", layout_.autoStartCaption);
    autoStart_->setCheckable(true);
    connect(autoStart_, &QAction::triggered, this, [this](bool checked) {
        if (BoardMenuActs())
            board_->Request(ScriptRequest::AutoStart, checked);
    });
    // Built after "Script Action", so Edit follows it in the menu bar.
    BuildEditMenu();
    // The actions QMenu::addAction made are direct children of the menu. These six are the board
    // items; Save, Load, Recent Files and Clear work without a board.
    for (const char* name : {"menuScript_StoreScript", "menuScript_RetrieveScript", "menuScript_ResetScript",
                             "menuScript_StartScript", "menuScript_StopScript", "menuScript_AutoStart"})
        boardItems_ << menu->findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    // Any name not found would have added a null entry, which is removed here.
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
    // Here the items stay disabled with the text BuildMenu gave them.
    if (!BoardMenuActs())
        return;
    // Without its board the editor keeps the script; its board items say
    // why they wait.
    const QString why = boardLost_
                            ? tr("The %1 is not connected; this comes back when one is.").arg(BoardTypeText(Model()))
                            : QString();
    for (QAction* item : boardItems_) {
        // Enabled only while nothing runs and the board is present. runningChanged, BoardGone and
        // BoardBack all call this.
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
    auto& places = context_.session.data.ScriptFeatureListPosition;
    // Copies into the session array from its index 1 on, leaving index 0 as it is, and stops at
    // whichever of the two runs out first. With three places and an array of size 3, only places 0
    // and 1 are copied, into [1] and [2]. The copy is repeated on every show because the array
    // lives in the session's data.
    for (std::size_t i = 0; i < layout_.featurePlaces.size() && i + 1 < places.size(); ++i)
        places[i + 1] = layout_.featurePlaces[i];
}

// ---- showing -------------------------------------------------------------------

void ScriptEditorForm::showEvent(QShowEvent* event)
{
    ScriptEditorWindow::showEvent(event);
    // A spontaneous show, such as un-minimizing, comes from outside the program and resets
    // nothing.
    if (event->spontaneous())
        return;
    const DeviceStatus& status = context_.session.status;
    autoStart_->setChecked(status.ScriptAutoStart());
    FillFeaturePlaces();
    // Worked out before shownBefore_ is set, so the first show never counts as keeping lines.
    const bool keepsLines = document_->Profile().lineBudget > 0 && shownBefore_;
    shownBefore_ = true;
    {
        const DialogScope scope(*this);
        // The document opens the editor against the board's script memory, under the same
        // DialogScope used around this form's boxes and dialogs.
        ShowView(document_->ShowEditor(status.ScriptMemory()));
    }
    // A cleared script has nothing to lose; the editors that keep their
    // lines while hidden keep what they measured against too.
    if (!keepsLines) {
        // A script started anew has no steps to go back to.
        undo_->clear();
        // The freshly shown script becomes the saved reference, so it is not reported as unsaved.
        MarkScriptKept();
    }
    // Always run, also when the lines were kept, so the counts and caption show the current state.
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
    // The running board operation ends before the window closes, and the feature list is hidden
    // with it.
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
    // Whatever runs on the board ends now; the items are then disabled with the reason.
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
    // At most one name: the running board operation's.
    return board_->Running() ? QStringList{board_->Current()->Name()} : QStringList{};
}

bool ScriptEditorForm::HasUnsavedScript() const
{
    // Back at the step last saved (loaded, stored, retrieved) is saved.
    if (undo_->isClean())
        return false;
    const QList<QByteArray> words = document_->WordRecords(WordPlace::File);
    // An empty script is never unsaved. The same goes for edits whose result equals the kept
    // words: for example, a line changed and then changed back by hand leaves the stack not clean,
    // yet reports nothing unsaved.
    return !words.isEmpty() && words != keptWords_;
}

void ScriptEditorForm::MarkScriptKept()
{
    // The reference the unsaved check compares against; the clean step and the caption are reset
    // to match it.
    keptWords_ = document_->WordRecords(WordPlace::File);
    undo_->setClean();
    setWindowModified(false);
}

bool ScriptEditorForm::MayDiscardScript(const QString& what, bool keptOnDiscard)
{
    // With nothing unsaved, no question is asked.
    if (!HasUnsavedScript())
        return true;
    // Starts as Cancel, so any answer other than Discard or Ok gives false.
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
    // Ok proceeds only if the save is done; cancelling the save dialog gives false.
    return answer == BoxAnswer::Ok && SaveScript();
}

QString ScriptEditorForm::ChooseFile(FileDialogRequest::Kind kind)
{
    const DialogScope scope(*this);
    // The dialog starts in the remembered script folder, or the documents folder; the chosen
    // path's folder is then remembered.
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
    // Motor m goes to slot m - 1; with no motor panel the loop does not run.
    for (int m = 1; motors_ != nullptr && m <= motors_->MotorCount(); ++m)
        controls.motors[static_cast<std::size_t>(m - 1)] = motors_->Setting(m);
    controls.waitEvent = lines_->WaitEvent();
    return controls;
}

void ScriptEditorForm::ShowView(const ScriptLineView& view)
{
    ScriptControls controls = ReadControls();
    // The view is applied over the controls as they stand, so parts the view does not mark keep
    // their values, with the document's defaults for reset values.
    ApplyLineView(controls, view, document_->DefaultControls());
    if (view.instruction || view.resetAll)
        lines_->ShowInstruction(controls.instruction);
    lines_->ShowTime(controls.timeText);
    if (view.waitEvent)
        lines_->ShowWaitEvent(controls.waitEvent);
    for (int m = 1; motors_ != nullptr && m <= motors_->MotorCount(); ++m) {
        // Motor m has bit m - 1; for example, motor 3 is 0x04. A motor is shown when its motor or
        // sensor bit is set, or when resetAll is set.
        const auto bit = static_cast<std::uint8_t>(1u << (m - 1));
        if (view.resetAll || (view.motorsShown & bit) || (view.sensorsShown & bit))
            motors_->ShowSetting(m, controls.motors[static_cast<std::size_t>(m - 1)]);
    }
    leds_->ShowLEDs(view);
    // The instruction may have changed, so which panels take input is worked out again.
    EnablePanelsFor(lines_->Instruction());
}

void ScriptEditorForm::ShowOutcome(const ScriptEditOutcome& outcome)
{
    // The line view, if any, is shown first, then the time text, then the counts and caption.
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
    // Skipped while words arrive one by one, since each check reads every word record.
    if (checkUnsaved)
        setWindowModified(HasUnsavedScript());
    FollowLines();
}

void ScriptEditorForm::EnablePanelsFor(std::uint8_t code)
{
    // The instruction code alone decides which panels take input.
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
                        data.ScriptLEDDataArray[static_cast<std::size_t>(n)].features);
    // The LED the list now belongs to is stored, so OnFeaturesClicked applies the ticks to that
    // LED.
    data.ScriptState.CurrentLED = opening.focus;
    // Over the LED's brightness control, wherever the layout put it.
    featureList_->Apply(opening, FeatureCheckList::PlaceOver(leds_->FeatureListAnchor(opening.focus), area_));
}

void ScriptEditorForm::OnFeaturesClicked(const FeatureChecks& checks, int item)
{
    const int n = context_.session.data.ScriptState.CurrentLED;
    // A copy, since ApplyFeatures takes the checks by non-const reference.
    FeatureChecks ticks = checks;
    const FeatureChoice choice = document_->ApplyFeatures(n, ticks, item);
    leds_->ShowFeatures(n, choice.text, choice.brightnessEnabled);
}

void ScriptEditorForm::OnLEDStyle(int n, LedStyle style)
{
    // Any change to an LED's controls hides an open feature list.
    HideFeatureList();
    // The Quarn Controller II editor does not read its style lists.
    if (!document_->Profile().ledStyles)
        return;
    const int percent = leds_->BrightnessPercent(n);
    // Layouts with brightnessOnlyOnLED3 store the percent as it is; the others store it converted
    // by PercentToPWM.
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
    // Only when the board menu is used and the board is present; the board actions refuse it while
    // another operation runs.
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
    // The snapshot is taken before the document starts receiving, so the whole retrieval becomes
    // one undo step.
    beforeReceiving_ = document_->Snapshot();
    document_->BeginRetrieve();
    document_->BeginReceiving();
    // When the board actions refuse, receiving ends at once and the snapshot is dropped, so no
    // undo step is made.
    if (!board_->Retrieve()) {
        document_->EndReceiving();
        beforeReceiving_.reset();
        return;
    }
    // A retrieval can end inside Start, so the status text is shown only while it still runs.
    if (layout_.retrieveStatusText && board_->Retrieving())
        context_.session.connection.ShowStatus(ScriptRetrievedText(), kStatusPanel);
}

void ScriptEditorForm::RetrievalEnded(const OperationResult& result)
{
    {
        // The problems the words brought, told once (a script that does
        // not fit, words of a wrong size).
        const DialogScope scope(*this);
        document_->EndReceiving();
    }
    if (beforeReceiving_)
        PushChange(tr("Retrieve Script"), document_->ChangeSince(*std::exchange(beforeReceiving_, nullptr)));
    // What arrived is the board's script, nothing the user would lose.
    if (result.Succeeded())
        MarkScriptKept();
    ShowState();
}

void ScriptEditorForm::EndUnaskedWords()
{
    // Stopped here so an end word does not leave a pending timeout to run this a second time.
    unaskedQuiet_->stop();
    // Words of an asked retrieval are closed by RetrievalEnded.
    if (board_->Retrieving())
        return;
    {
        const DialogScope scope(*this);
        document_->EndReceiving();
    }
    if (beforeReceiving_)
        PushChange(tr("Script from the Board"), document_->ChangeSince(*std::exchange(beforeReceiving_, nullptr)));
    ShowState();
}

bool ScriptEditorForm::SaveScript()
{
    const QString path = ChooseFile(FileDialogRequest::Kind::Save);
    // An empty path means the dialog was cancelled: nothing is saved or marked.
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
    // A load is one undo step, made from the snapshot taken before it.
    std::unique_ptr<ScriptLinesSnapshot> before = document_->Snapshot();
    const ScriptEditOutcome outcome = document_->LoadFile(path);
    PushChange(tr("Load Script"), document_->ChangeSince(*before));
    ShowOutcome(outcome);
    // Marked kept whatever the outcome. The file joins the recent list only when the load is done.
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
    // Cleared and rebuilt each time, so a list changed by another editor or a removed file shows
    // up when the menu opens.
    recentMenu_->clear();
    const QStringList recent = RecentFiles();
    for (int i = 0; i < recent.size(); ++i) {
        // "&1 demo.spt": a digit to choose it, the folder in the tooltip.
        QAction* item = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(
            QFileInfo(recent[i]).fileName().replace(QLatin1Char('&'), QStringLiteral("&&"))));
        item->setToolTip(QDir::toNativeSeparators(recent[i]));
        // Copied by value into the handler, so each item keeps its own path.
        const QString path = recent[i];
        connect(item, &QAction::triggered, this, [this, path] { LoadScriptFile(path); });
    }
    recentMenu_->setEnabled(!recent.isEmpty());
}

void ScriptEditorForm::dragEnterEvent(QDragEnterEvent* event)
{
    // Proposed actions are accepted only for a drag that dropEvent would load.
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
    // Only a drop of exactly one local file counts; several files, or a web link, give an empty
    // path.
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return {};
    const QString path = urls.first().toLocalFile();
    // The suffix is compared ignoring case, so "SHOW.SPT" is taken as well as "show.spt".
    return QFileInfo(path).suffix().compare(QLatin1String("spt"), Qt::CaseInsensitive) == 0 ? path : QString();
}

void ScriptEditorForm::ClearScript()
{
    std::unique_ptr<ScriptLinesSnapshot> before = document_->Snapshot();
    // Clearing is an undo step like any other edit.
    ShowView(document_->ClearScript());
    // An undo step like any edit: an empty script has nothing to lose, and
    // undone, the script is as unsaved as it was.
    PushChange(tr("Clear Script"), document_->ChangeSince(*before));
    ShowState();
}

// ---- words from the board ----------------------------------------------------------------

void ScriptEditorForm::TakeRetrievedWord(std::span<const std::uint8_t> payload)
{
    // A word that comes while no retrieval of ours runs is unasked.
    const bool unasked = !board_->Retrieving();
    // Only the first unasked word takes a snapshot and starts receiving; later ones add to the
    // same reception.
    if (unasked && !document_->Receiving()) {
        beforeReceiving_ = document_->Snapshot();
        document_->BeginReceiving();
    }
    const bool end = document_->AddReceivedWord(payload);
    // Passed on to the board actions, which hand it only to a running retrieval.
    board_->WordArrived(end);
    if (unasked) {
        // The end word closes an unasked reception at once. Any other word restarts the quiet
        // timer, so a pause of QuietBound() closes it too.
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
    // Each word width is turned into its bytes in retrieve order, then takes the same path as the
    // others.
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
    // Only the auto start mark is held by this editor; other marks are ignored.
    if (mark == MenuMark::ScriptAutoStart)
        autoStart_->setChecked(checked);
}

// ---- the line overview and "Edit" ---------------------------------------------------------

void ScriptEditorForm::PushChange(const QString& what, std::unique_ptr<ScriptLinesChange> change)
{
    // A null change means the edit changed no line: no step is pushed.
    if (change == nullptr)
        return;
    // Held in a shared_ptr because std::function needs a copyable callable, and a unique_ptr
    // capture is not copyable.
    std::shared_ptr<const ScriptLinesChange> step(std::move(change));
    // The timeline is rebuilt at the next FollowLines, for the edit itself and for every undo and
    // redo of it.
    timelineStale_ = true;
    undo_->push(new ScriptEditCommand(what, [this, step](bool undo) {
        timelineStale_ = true;
        ShowView(undo ? document_->Undo(*step) : document_->Redo(*step));
        ShowState();
    }));
}

void ScriptEditorForm::RunEdit(const QString& what, const std::function<ScriptEditOutcome()>& edit)
{
    // The snapshot has to come before the edit, because ChangeSince measures the change from it.
    std::unique_ptr<ScriptLinesSnapshot> before = document_->Snapshot();
    const ScriptEditOutcome outcome = edit();
    PushChange(what, document_->ChangeSince(*before));
    ShowOutcome(outcome);
}

void ScriptEditorForm::ChooseLine(int line)
{
    // Choosing the current line does nothing, so no step and no refresh follow.
    if (line == document_->LineIndex())
        return;
    RunEdit(tr("Change Line"), [this, line] { return document_->GoToLine(ReadControls(), line); });
}

void ScriptEditorForm::FollowLines()
{
    // Stays set until FollowLines returns, so the row moves below do not choose a line again; the
    // rollback restores the previous value.
    const QScopedValueRollback<bool> following(following_, true);
    // When the row count changed, the model is refreshed as a whole. Otherwise every cell is
    // signalled as changed, so the visible rows read the document again.
    if (overview_->rowCount() != document_->TotalLines()) {
        overview_->Refresh();
        timelineStale_ = true;
    } else if (overview_->rowCount() > 0)
        emit overview_->dataChanged(overview_->index(0, 0),
                                    overview_->index(overview_->rowCount() - 1, ScriptOverviewModel::ColumnCount - 1));
    const QModelIndex current = overview_->index(document_->LineIndex() - 1, 0);
    // The selection is reset only when the current row is wrong or not selected, so a multi-row
    // selection that includes the current line survives.
    if (table_->currentIndex().row() != current.row() || !table_->selectionModel()->isRowSelected(current.row())) {
        table_->selectionModel()->setCurrentIndex(current,
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        table_->scrollTo(current);
    }
    // The timeline reads every line: built again only when they changed.
    if (std::exchange(timelineStale_, false))
        timeline_->Rebuild();
    timeline_->ShowLine(document_->LineIndex());
    EnableEditItems();
}

void ScriptEditorForm::EnableEditItems()
{
    const std::vector<int> selected = SelectedLines();
    // Nothing to cut, copy or delete when the only selected line is the untouched working line.
    const bool some = !selected.empty() && !(selected.size() == 1 && document_->UntouchedWorkingLine(selected.front()));
    cut_->setEnabled(some);
    copy_->setEnabled(some);
    deleteLines_->setEnabled(some);
    const bool block = !selected.empty() && selected.back() - selected.front() + 1 == static_cast<int>(selected.size());
    moveUp_->setEnabled(block && document_->CanMoveLines(selected.front(), selected.back(), true));
    moveDown_->setEnabled(block && document_->CanMoveLines(selected.front(), selected.back(), false));
}

std::vector<int> ScriptEditorForm::SelectedLines() const
{
    std::vector<int> lines;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows())
        lines.push_back(index.row() + 1);
    std::sort(lines.begin(), lines.end());
    // Never empty: with no selection, the current line stands in.
    if (lines.empty())
        lines.push_back(document_->LineIndex());
    return lines;
}

void ScriptEditorForm::CopyLines()
{
    const ScriptLinesClip clip = document_->CopyLines(SelectedLines());
    // An empty clip leaves the clipboard and the last copy as they were.
    if (clip.Empty())
        return;
    // The clipboard carries the lines as the JSON text `zorvel script build`
    // reads; pasted back here while it still holds that text, the lines
    // come as they were.
    CopiedLines& copied = LastCopied();
    copied.clip = clip;
    copied.text = ClipJson(clip, document_->Profile().name);
    QGuiApplication::clipboard()->setText(copied.text);
}

void ScriptEditorForm::CutLines()
{
    // Copied before the delete, while the selection still names the lines.
    CopyLines();
    DeleteSelectedLines();
}

void ScriptEditorForm::PasteLines()
{
    const QString text = QGuiApplication::clipboard()->text();
    const CopiedLines& copied = LastCopied();
    ScriptLinesClip clip;
    // The stored clip is used only when the clipboard still holds its exact text and the word
    // forms match; anything else is parsed as JSON against this editor's profile.
    if (!copied.clip.Empty() && text == copied.text && copied.clip.form == document_->Profile().form) {
        clip = copied.clip;
    } else {
        QString error;
        std::optional<ScriptLinesClip> made = ClipFromJson(text.toUtf8(), document_->Profile(), error);
        if (!made) {
            ShowScriptError(
                tr("The clipboard holds no script lines of the %1: %2.").arg(document_->Profile().boardName, error));
            return;
        }
        clip = std::move(*made);
    }
    // The clip is captured by reference, which holds because RunEdit runs the edit before
    // returning.
    RunEdit(tr("Paste Lines"), [this, &clip] { return document_->PasteLines(clip); });
}

void ScriptEditorForm::DeleteSelectedLines()
{
    const std::vector<int> lines = SelectedLines();
    RunEdit(tr("Delete Lines"), [this, &lines] { return document_->DeleteLines(lines); });
}

void ScriptEditorForm::MoveSelectedLines(bool up)
{
    const std::vector<int> lines = SelectedLines();
    // Called through the shortcut too, so a selection that is not one block is ignored here as
    // well.
    if (lines.back() - lines.front() + 1 != static_cast<int>(lines.size()))
        return;
    const int first = lines.front() + (up ? -1 : 1);
    const int last = lines.back() + (up ? -1 : 1);
    bool moved = false;
    RunEdit(tr("Move Lines"), [&] {
        ScriptEditOutcome outcome = document_->MoveLines(lines.front(), lines.back(), up);
        moved = outcome.done;
        return outcome;
    });
    if (!moved)
        return;
    // The rows moved stay selected.
    const QScopedValueRollback<bool> following(following_, true);
    table_->selectionModel()->select(QItemSelection(overview_->index(first - 1, 0),
                                                    overview_->index(last - 1, ScriptOverviewModel::ColumnCount - 1)),
                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table_->selectionModel()->setCurrentIndex(overview_->index(document_->LineIndex() - 1, 0),
                                              QItemSelectionModel::NoUpdate);
    EnableEditItems();
}

bool ScriptEditorForm::GoToTime(const QString& text)
{
    // The text is read as seconds in the document's locale into tenths; text that fails to parse
    // or is negative is refused.
    const std::optional<int> tenths = TenthsFromEdit(text, document_->Locale());
    if (!tenths || *tenths < 0) {
        ShowScriptError(tr("'%1' is not a time in seconds.").arg(text.trimmed()));
        return false;
    }
    // The line found may already be the current one, in which case ChooseLine does nothing.
    ChooseLine(document_->FindLineAtTime(*tenths));
    return true;
}

}  // namespace qz::ui
