/*
 * Builds the service window's four button groups above a console, and routes each button either to
 * a DebugCommands object or to a serial-number write operation. Until Attach stores the setup and
 * creates that DebugCommands, the window only shows lines: the command buttons and Set S/N do
 * nothing, while Show Script still lists a file. The Set S/N button is enabled by a passing format
 * check of the typed number, by ticking the database box, or when a write finishes, and it stays
 * disabled while a write runs. eventFilter watches the console's viewport for the clearing
 * double-click and watches the serial edit for the user leaving it.
 */
#include "ui/diagnostics/CommandWindow.h"

#include "core/connection/Session.h"
#include "core/diagnostics/DebugCommands.h"
#include "core/diagnostics/MemoryDumpRequest.h"
#include "core/diagnostics/ScriptListing.h"
#include "core/diagnostics/SerialNumberList.h"
#include "core/diagnostics/SerialNumberText.h"
#include "core/diagnostics/SerialNumberWriteOperation.h"
#include "core/link/CommandCodes.h"
#include "core/scripts/TestScript.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/Mnemonics.h"
#include "ui/common/OperationNotices.h"
#include "ui/widgets/ConsoleEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace qz::ui {

namespace {

// Enough for a long service session; older lines scroll away.
constexpr int kConsoleLineLimit = 20000;
// Upper bound, inclusive, of the spin box whose value Memory Dump sends.
constexpr int kFlashIndexMax = 8192;
// The opening size; the constructor enlarges it to the layout's minimum size hint when the fonts
// need more room.
constexpr QSize kCommandWindowSize(880, 600);

// Script errors of the test script become error boxes.
class BoxScriptMessages : public ScriptMessageSink {
public:
    // The parent is not owned; an instance lives only on the stack of OnLP5569, while the window
    // exists.
    explicit BoxScriptMessages(QWidget* parent) : parent_(parent) {}
    void ShowScriptError(const QString& text) override { MessageBoxes::Show(parent_, BoxKind::Error, text); }

private:
    QWidget* parent_;
};

}  // namespace

// With CustomizeWindowHint only the listed title-bar items appear, so the window gets no close
// button of its own.
CommandWindow::CommandWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowMaximizeButtonHint)
{
    setWindowTitle(tr("Command Window"));
    setObjectName(QStringLiteral("formDebug"));
    QFont windowFont = font();
    // Arial comes first, and the widget's current family is used where Arial is missing.
    windowFont.setFamilies({QStringLiteral("Arial"), windowFont.family()});
    windowFont.setBold(true);
    setFont(windowFont);

    auto* layout = new QVBoxLayout(this);
    auto* groups = new QHBoxLayout;
    groups->addWidget(BuildSetSNGroup());
    groups->addWidget(BuildTestGroup());
    groups->addWidget(BuildFlashGroup());
    groups->addWidget(BuildControlsGroup());
    layout->addLayout(groups);

    memoConsole_ = new ConsoleEdit(this, kConsoleLineLimit);
    memoConsole_->setObjectName(QStringLiteral("memoConsole"));
    memoConsole_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoConsole_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoConsole_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoConsole_->UseConsoleFont();
    // Mouse double-clicks reach the viewport rather than the edit itself, so that is where
    // eventFilter must watch.
    memoConsole_->viewport()->installEventFilter(this);
    layout->addWidget(memoConsole_, 1);
    // Alt letters for the buttons and the check box (the source items are
    // chosen with the arrow keys).
    QList<QAbstractButton*> buttons;
    // This runs after all four groups exist, so it collects every push button. The check box is
    // added by hand because it is no QPushButton, and the radio buttons are left out.
    for (QPushButton* button : findChildren<QPushButton*>())
        buttons << button;
    buttons << cboxGetSNfmDB_;
    MnemonicGroup keys;
    AddMnemonics(buttons, keys);
    // The console can use any room: the window can be resized, and it opens
    // at least large enough for its buttons at the desktop's font.
    resize(kCommandWindowSize.expandedTo(minimumSizeHint()));
}

CommandWindow::~CommandWindow() = default;

QPushButton* CommandWindow::AddButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    parent->layout()->addWidget(button);
    return button;
}

QWidget* CommandWindow::BuildSetSNGroup()
{
    auto* group = new QGroupBox(tr("Set S/N"), this);
    group->setObjectName(QStringLiteral("gboxSetSN"));
    new QVBoxLayout(group);
    editSetSN_ = new QLineEdit(QStringLiteral("QC312345"), group);
    editSetSN_->setObjectName(QStringLiteral("editSetSN"));
    editSetSN_->installEventFilter(this);
    // textEdited fires only for the user's typing, not for setText, so a number drawn from the
    // list does not trigger a new format check.
    connect(editSetSN_, &QLineEdit::textEdited, this, [this] { snEdited_ = true; });
    connect(editSetSN_, &QLineEdit::returnPressed, this, &CommandWindow::EditSetSNExit);
    group->layout()->addWidget(editSetSN_);
    btnSetSN_ = AddButton(group, "btnSetSN", tr("Set S/N"));
    // Disabled until the typed number passes EditSetSNExit's check or the database box is ticked.
    btnSetSN_->setEnabled(false);
    connect(btnSetSN_, &QPushButton::clicked, this, &CommandWindow::OnSetSN);
    cboxGetSNfmDB_ = new QCheckBox(tr("S/N fm Database"), group);
    cboxGetSNfmDB_->setObjectName(QStringLiteral("cboxGetSNfmDB"));
    group->layout()->addWidget(cboxGetSNfmDB_);
    // Unticking the box disables Set S/N even when the typed number is valid, until the next edit
    // passes the check.
    connect(cboxGetSNfmDB_, &QCheckBox::toggled, btnSetSN_, &QPushButton::setEnabled);
    return group;
}

QWidget* CommandWindow::BuildTestGroup()
{
    auto* group = new QGroupBox(tr("Test Functions"), this);
    group->setObjectName(QStringLiteral("gboxTest"));
    new QVBoxLayout(group);
    for (const SimpleDebugCommand which :
         {SimpleDebugCommand::Test1, SimpleDebugCommand::Test2, SimpleDebugCommand::Test3}) {
        const SimpleDebugCommandInfo& info = SimpleCommandInfo(which);
        // Button name and caption come from the command table; the caption is translated in the
        // DebugCommands context, where the texts are defined.
        connect(AddButton(group, info.name, QCoreApplication::translate("qz::DebugCommands", info.caption)),
                &QPushButton::clicked, this, [this, which] {
                    // commands_ is null until Attach, so a click before then is ignored.
                    if (commands_)
                        commands_->SendSimpleCommand(which);
                });
    }
    return group;
}

QWidget* CommandWindow::BuildFlashGroup()
{
    auto* group = new QGroupBox(tr("Flash Memory"), this);
    group->setObjectName(QStringLiteral("gboxFlash"));
    auto* layout = new QGridLayout(group);
    auto* flashTest = new QPushButton(tr("Flash Test"), group);
    flashTest->setObjectName(QStringLiteral("btnFlashTest"));
    connect(flashTest, &QPushButton::clicked, this, &CommandWindow::OnFlashTest);
    auto* memoryDump = new QPushButton(tr("Memory Dump"), group);
    memoryDump->setObjectName(QStringLiteral("btnMemoryDump"));
    connect(memoryDump, &QPushButton::clicked, this, &CommandWindow::OnMemoryDump);
    spEditFlash_ = new QSpinBox(group);
    spEditFlash_->setObjectName(QStringLiteral("spEditFlash"));
    spEditFlash_->setRange(0, kFlashIndexMax);

    auto* source = new QGroupBox(tr("Source"), group);
    source->setObjectName(QStringLiteral("rgrpFlash2Test"));
    auto* sourceLayout = new QVBoxLayout(source);
    rgrpFlash2Test_ = new QButtonGroup(source);
    // Each radio button's id is its index, and OnFlashTest and OnMemoryDump pass that id as the
    // MemorySource, so id i means MemorySource i.
    for (std::size_t i = 0; i < MEMORY_DUMP_SOURCE_CAPTIONS.size(); ++i) {
        auto* item = new QRadioButton(QLatin1String(MEMORY_DUMP_SOURCE_CAPTIONS[i]), source);
        rgrpFlash2Test_->addButton(item, static_cast<int>(i));
        sourceLayout->addWidget(item);
    }
    // In the exclusive group one button always stays checked after this, so checkedId never
    // returns -1.
    rgrpFlash2Test_->button(0)->setChecked(true);

    layout->addWidget(flashTest, 0, 0);
    layout->addWidget(memoryDump, 1, 0);
    layout->addWidget(spEditFlash_, 2, 0);
    layout->addWidget(source, 0, 1, 3, 1);
    return group;
}

QWidget* CommandWindow::BuildControlsGroup()
{
    auto* group = new QGroupBox(tr("Controls"), this);
    group->setObjectName(QStringLiteral("gboxControls"));
    new QVBoxLayout(group);
    for (const SimpleDebugCommand which : {SimpleDebugCommand::SystemReset, SimpleDebugCommand::BTModUpdate}) {
        const SimpleDebugCommandInfo& info = SimpleCommandInfo(which);
        connect(AddButton(group, info.name, QCoreApplication::translate("qz::DebugCommands", info.caption)),
                &QPushButton::clicked, this, [this, which] {
                    if (commands_)
                        commands_->SendSimpleCommand(which);
                });
    }
    connect(AddButton(group, "btnShowScript", tr("Show Script")), &QPushButton::clicked, this,
            &CommandWindow::OnShowScript);
    connect(AddButton(group, "btnLP5569", QStringLiteral("LP5569")), &QPushButton::clicked, this,
            &CommandWindow::OnLP5569);
    connect(AddButton(group, "btnMotorMask", tr("Motor Mask")), &QPushButton::clicked, this, [this] {
        if (commands_)
            commands_->ToggleMotorMask();
    });
    // The LED driver status window has no other way in.
    connect(AddButton(group, "btnLEDDriverStatus", tr("LED Driver Status")), &QPushButton::clicked, this, [this] {
        // The setup may leave this function empty, in which case the button does nothing.
        if (setup_ && setup_->showLedDriverWindow)
            setup_->showLedDriverWindow();
    });
    return group;
}

void CommandWindow::Attach(CommandWindowSetup setup)
{
    // The window keeps its own copy of the setup; the session inside it is a reference. Calling
    // Attach again replaces both the setup and the command object.
    setup_ = std::make_unique<CommandWindowSetup>(std::move(setup));
    Session& session = setup_->session;
    // The window itself is passed as the Console into which the commands print.
    commands_ =
        std::make_unique<DebugCommands>(BoardSender(session.board), session.status, session.dump, *this, setup_->log);
}

void CommandWindow::AddConsoleLine(const QString& text, ConsoleColour colour)
{
    memoConsole_->AddLine(text, colour);
}

QStringList CommandWindow::ConsoleLines() const
{
    return memoConsole_->Lines();
}

void CommandWindow::DisplayScript()
{
    if (commands_)
        commands_->DisplayScript();
}

bool CommandWindow::MotorOnMask() const
{
    // This is false before Attach.
    return commands_ && commands_->MotorOnMask();
}

bool CommandWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The console empties before the handler runs, so the handler sees the cleared state.
    // Returning true keeps the edit from also handling the double-click, for example by selecting
    // a word.
    if (watched == memoConsole_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        memoConsole_->ClearLines();
        if (clearHandler_)
            clearHandler_();
        return true;
    }
    if (watched == editSetSN_ && event->type() == QEvent::FocusOut) {
        // Another window becoming active, or a menu opening, is no leaving
        // of the edit by the user.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus lost by a mouse click, Tab or any other reason runs the check.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            EditSetSNExit();
    }
    return QWidget::eventFilter(watched, event);
}

void CommandWindow::EditSetSNExit()
{
    // The flag makes Return followed by a click elsewhere give one check and one error box, not
    // two.
    if (!snEdited_)
        return;
    snEdited_ = false;
    const bool ok = SerialNumberFormatOk(editSetSN_->text());
    // The button follows the result of the check, whether or not the database box is ticked.
    btnSetSN_->setEnabled(ok);
    if (!ok)
        MessageBoxes::Show(this, BoxKind::Error, SerialNumberFormatError());
}

void CommandWindow::OnSetSN()
{
    if (!setup_)
        return;
    Session& session = setup_->session;
    SerialNumberWriteOperation* operation = nullptr;
    if (cboxGetSNfmDB_->isChecked()) {
        // The setting is read at each press, so a changed list path takes effect without
        // reattaching; without a getter the setting is empty.
        const QString setting = setup_->serialNumberListSetting ? setup_->serialNumberListSetting() : QString();
        const SerialNumberListLocation where = ResolveSerialNumberList(setting, setup_->programDir);
        operation = new SerialNumberWriteOperation(RequestContextOf(session),
                                                   std::make_unique<SerialNumberList>(where.path, where.createFolder),
                                                   &session.connection);
        // A drawn number replaces the edit's text, which shows which number went to the board.
        connect(operation, &SerialNumberWriteOperation::serialNumberDrawn, editSetSN_, &QLineEdit::setText);
    } else {
        operation = new SerialNumberWriteOperation(RequestContextOf(session), editSetSN_->text(), &session.connection);
    }
    // One at a time: the list is drawn from once per press.
    btnSetSN_->setEnabled(false);
    // The button is the context, so this lambda goes away with the window. The button comes back
    // when the box is ticked, or when the text passes the format check: a drawn "QC312345" leaves
    // it enabled, and invalid typed text leaves it disabled.
    connect(operation, &Operation::finished, btnSetSN_, [this](const OperationResult& result) {
        btnSetSN_->setEnabled(cboxGetSNfmDB_->isChecked() || SerialNumberFormatOk(editSetSN_->text()));
        // Failures are left to WatchOperation's error box; the steps below run only on success and
        // only while the setup exists.
        if (!result.Succeeded() || !setup_)
            return;
        // The board does not answer a new number: say it went out, and ask
        // the board for its number, so the main window shows what it now holds.
        Session& current = setup_->session;
        current.connection.ShowStatus(result.message, StatusPanel::Main);
        // The serial-number request goes out so that the board's reply brings the number it now
        // holds.
        current.board.SendToBoard(CMD_GET_SERIAL_NUMBER, {0});
    });
    // Boxes fall back to the main window, so a result that arrives after this window is hidden
    // still has a visible parent.
    WatchOperation(operation, this, setup_->mainWindow != nullptr ? setup_->mainWindow : this);
    // The QPointer turns null once WatchOperation's deleteLater frees the finished operation, so
    // RunningJobs never touches a freed object.
    setSN_ = operation;
    // Starting only after every connection is made means a result announced at once is not missed.
    operation->Start();
}

QStringList CommandWindow::RunningJobs() const
{
    // The list holds at most the one Set S/N write, and only while it runs.
    return setSN_ != nullptr && setSN_->IsRunning() ? QStringList{setSN_->Name()} : QStringList{};
}

void CommandWindow::OnFlashTest()
{
    if (commands_)
        commands_->FlashTest(static_cast<MemorySource>(rgrpFlash2Test_->checkedId()));
}

void CommandWindow::OnMemoryDump()
{
    if (commands_)
        commands_->RequestMemoryDump(static_cast<MemorySource>(rgrpFlash2Test_->checkedId()), spEditFlash_->value());
}

void CommandWindow::OnShowScript()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Open;
    request.filter = tr("ScriptFiles (*.spt *.SPT)");
    request.defaultSuffix = QStringLiteral("spt");
    // Without a setup no folder is set, and the dialog opens wherever it starts by default.
    if (setup_)
        request.folder = ScriptFolder(setup_->desktop, setup_->documentsDir);
    // fileDialog_ is ShowFileDialog unless a test replaced it; an empty path means the dialog was
    // cancelled.
    const QString path = fileDialog_(this, request);
    if (path.isEmpty())
        return;
    // The folder is remembered only once a file has been chosen.
    if (setup_)
        RememberScriptFolder(setup_->desktop, path);
    const ScriptListing listing = ListScriptFile(path);
    // A file that cannot be listed gets one error box and adds no console lines.
    if (!listing.ok) {
        MessageBoxes::Show(this, BoxKind::Error, listing.error);
        return;
    }
    for (const QString& line : listing.lines)
        AddLine(line);
}

void CommandWindow::OnLP5569()
{
    // Writing the script needs the session's data, so nothing happens before Attach.
    if (!setup_)
        return;
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.title = tr("Save Script File");
    request.folder = ScriptFolder(setup_->desktop, setup_->documentsDir);
    request.filter = tr("Script Files (*.spt)");
    request.defaultSuffix = QStringLiteral("spt");
    const QString path = fileDialog_(this, request);
    if (path.isEmpty())
        return;
    RememberScriptFolder(setup_->desktop, path);
    // Script errors become error boxes over this window, while the window as Console takes the
    // lines GenerateScript prints.
    BoxScriptMessages messages(this);
    GenerateScript(path, setup_->session.data, *this, messages);
}

}  // namespace qz::ui
