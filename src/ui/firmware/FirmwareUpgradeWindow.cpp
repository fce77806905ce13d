/*
 * Lays out the upgrade window around an UpgradeController: a menu bar and tool bar whose handlers
 * call the controller's commands, a hidden progress row with Cancel, a result label, and the
 * upgrade console that the controller also writes to. The controller's busy, phase, progress and
 * finished signals drive the controls back, so while busy the command controls are off and the
 * progress row shows. Showing the window hooks the connection's boot packets to the controller and
 * then, once drawn and idle, calls Showing; hiding undoes that. Stopping a running command for
 * Exit, Reset PIC or closing first asks the user.
 */
#include "ui/firmware/FirmwareUpgradeWindow.h"

#include "core/connection/Session.h"
#include "ui/common/CompactLayout.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/Mnemonics.h"
#include "ui/firmware/UpgradeConsoleView.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <climits>

namespace qz::ui {

namespace {

constexpr QSize kUpgradeWindowSize(560, 420);
// The import's last lines that the result line repeats.
constexpr qsizetype kResultLines = 2;

}  // namespace

// Members are initialized in declaration order: link_ and the console must be declared before
// controller_, which takes both. CustomizeWindowHint with these hints gives a title bar with its
// system menu and close button but no minimize or maximize buttons.
FirmwareUpgradeWindow::FirmwareUpgradeWindow(Session& session, QString documentsDir, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
    , session_(session)
    , documentsDir_(std::move(documentsDir))
    , link_(session.hid, session.board, session.connection)
    , memoUpgradeConsole_(new UpgradeConsoleView(session.Log(), this))
    , controller_(link_, session.ring, *memoUpgradeConsole_)
{
    setWindowTitle(tr("Firmware Upgrade"));
    setObjectName(QStringLiteral("formPICUpgrade"));
    setWindowModality(Qt::ApplicationModal);
    QFont windowFont = font();
    windowFont.setFamilies({QStringLiteral("Arial"), windowFont.family()});
    windowFont.setBold(true);
    setFont(windowFont);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // BuildMenus hands its menu bar to this window's layout, so the layout must exist first.
    BuildMenus(this);

    auto* toolBar = new QToolBar(this);
    tbtnFileOpen_ = AddToolButton(toolBar, QStringLiteral("tbtnFileOpen"), tr("Open"), tr("Open File"),
                                  &FirmwareUpgradeWindow::OnOpen);
    tbtnProgram_ = AddToolButton(toolBar, QStringLiteral("tbtnProgram"), tr("Program"), tr("Program Device"),
                                 &FirmwareUpgradeWindow::OnProgram);
    tbtnVerify_ = AddToolButton(toolBar, QStringLiteral("tbtnVerify"), tr("Verify"), tr("Verify Device"),
                                &FirmwareUpgradeWindow::OnVerify);
    // An empty caption makes this button icon-only; it runs OnReset, so Exit restarts the board as
    // Reset PIC does.
    tbtnClose_ =
        AddToolButton(toolBar, QStringLiteral("tbtnClose"), QString(), tr("Exit"), &FirmwareUpgradeWindow::OnReset);
    tbtnClose_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    layout->addWidget(toolBar);

    // Shown while a command runs: its phase, how far it is, the way to stop it.
    panelProgress_ = new QWidget(this);
    auto* progressRow = new QHBoxLayout(panelProgress_);
    progressRow->setContentsMargins(4, 0, 4, 0);
    progressUpgrade_ = new QProgressBar(panelProgress_);
    progressUpgrade_->setObjectName(QStringLiteral("progressUpgrade"));
    progressUpgrade_->setTextVisible(true);
    btnCancel_ = new QPushButton(tr("Cancel"), panelProgress_);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    btnCancel_->setToolTip(tr("Stop the running command"));
    progressRow->addWidget(progressUpgrade_, 1);
    progressRow->addWidget(btnCancel_);
    panelProgress_->hide();
    layout->addWidget(panelProgress_);

    // The outcome of the last command or import stays in view while the
    // console scrolls on.
    lblUpgradeResult_ = new QLabel(this);
    lblUpgradeResult_->setObjectName(QStringLiteral("lblUpgradeResult"));
    lblUpgradeResult_->setTextFormat(Qt::PlainText);
    lblUpgradeResult_->setWordWrap(true);
    lblUpgradeResult_->setFrameShape(QFrame::StyledPanel);
    lblUpgradeResult_->setContentsMargins(kCompactMargin, kCompactMargin, kCompactMargin, kCompactMargin);
    lblUpgradeResult_->hide();
    layout->addWidget(lblUpgradeResult_);

    layout->addWidget(memoUpgradeConsole_, 1);
    // A HEX file dropped on the window is imported as Open does.
    setAcceptDrops(true);
    // The console accepts no drops itself, so a dragged file reaches this window's drag and drop
    // handlers.
    memoUpgradeConsole_->setAcceptDrops(false);
    resize(kUpgradeWindowSize.expandedTo(minimumSizeHint()));

    connect(btnCancel_, &QPushButton::clicked, this, [this] { controller_.Cancel(); });
    // One group serves the menu bar and the buttons, so their access keys are chosen together.
    MnemonicGroup keys;
    AddMnemonics(findChild<QMenuBar*>(), keys);
    AddMnemonics({tbtnFileOpen_, tbtnProgram_, tbtnVerify_, btnCancel_}, keys);
    // Escape closes the window as its close button does (asking first while a command runs).
    connect(new QShortcut(QKeySequence::Cancel, this), &QShortcut::activated, this, &QWidget::close);
    connect(&controller_, &UpgradeController::busyChanged, this, &FirmwareUpgradeWindow::OnBusyChanged);
    connect(&controller_, &UpgradeController::phaseChanged, this, &FirmwareUpgradeWindow::OnPhaseChanged);
    connect(&controller_, &UpgradeController::progress, this, &FirmwareUpgradeWindow::OnProgress);
    // The result label takes the controller's verdict on the command just finished.
    connect(&controller_, &UpgradeController::commandFinished, this, [this] { ShowResult(controller_.LastVerdict()); });
    // Closing the program ends a command that waits for the board.
    connect(&session_.connection, &Connection::shuttingDown, this, [this] { controller_.Cancel(); });
}

FirmwareUpgradeWindow::~FirmwareUpgradeWindow()
{
    // The handler installed in showEvent captures this; clearing it stops the connection from
    // calling into a destroyed window.
    session_.connection.SetBootPacketHandler({});
}

QToolButton* FirmwareUpgradeWindow::AddToolButton(QToolBar* bar, const QString& name, const QString& caption,
                                                  const QString& hint, void (FirmwareUpgradeWindow::*slot)())
{
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly);
    bar->addWidget(button);
    connect(button, &QToolButton::clicked, this, slot);
    return button;
}

void FirmwareUpgradeWindow::BuildMenus(QWidget* host)
{
    auto* menuBar = new QMenuBar(host);
    menuOptions_ = menuBar->addMenu(tr("Options"));
    menuOptions_->setObjectName(QStringLiteral("menuOptions"));
    const auto add = [this](const QString& name, const QString& text, void (FirmwareUpgradeWindow::*slot)()) {
        QAction* action = menuOptions_->addAction(text, this, slot);
        action->setObjectName(name);
        return action;
    };
    commandActions_ << add(QStringLiteral("menuGetdeviceInfo"), tr("Device Info"),
                           &FirmwareUpgradeWindow::OnDeviceInfo);
    commandActions_ << add(QStringLiteral("menuExtDeviceInfo"), tr("Extended Device Info"),
                           &FirmwareUpgradeWindow::OnExtDeviceInfo);
    commandActions_ << add(QStringLiteral("menuVerify"), tr("Verify"), &FirmwareUpgradeWindow::OnVerify);
    menuOptions_->addSeparator()->setObjectName(QStringLiteral("N1"));
    // Reset PIC stays out of commandActions_ so it remains enabled while a command runs; Program
    // sits on the menu bar itself, not in Options.
    menuReset_ = add(QStringLiteral("menuReset"), tr("Reset PIC"), &FirmwareUpgradeWindow::OnReset);
    QAction* menuProgram = menuBar->addAction(tr("Program"), this, &FirmwareUpgradeWindow::OnProgram);
    menuProgram->setObjectName(QStringLiteral("menuProgram"));
    commandActions_ << menuProgram;
    // Assumes host's layout is a QVBoxLayout, as the constructor sets up before calling.
    static_cast<QVBoxLayout*>(host->layout())->setMenuBar(menuBar);
}

QStringList FirmwareUpgradeWindow::ConsoleLines() const
{
    return memoUpgradeConsole_->Lines();
}

// ---- showing and closing ----------------------------------------------------------

void FirmwareUpgradeWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;  // brought back from the task bar, not shown anew
    // Boot packets from the connection go to the controller for as long as the window is shown;
    // the packet's int argument is not used.
    session_.connection.SetBootPacketHandler([this](int) { controller_.OnBootPacketRx(); });
    // The window is drawn before the queries go out.
    QTimer::singleShot(0, this, &FirmwareUpgradeWindow::Connect);
}

void FirmwareUpgradeWindow::Connect()
{
    // The deferred call may come after the window was hidden again.
    if (!isVisible())
        return;
    // Shown again while a command of the last showing still ends: connect
    // when it has.
    connectPending_ = controller_.Busy();
    if (!connectPending_)
        controller_.Showing();
}

void FirmwareUpgradeWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Minimizing is not a hide for the upgrade: the controller and the boot packet handler stay as
    // they are.
    if (event->spontaneous())
        return;
    connectPending_ = false;
    controller_.Closing();
    // Shows the console's waiting lines and writes its pending detail lines to the log now.
    memoUpgradeConsole_->Flush();
    session_.connection.SetBootPacketHandler({});
}

void FirmwareUpgradeWindow::closeEvent(QCloseEvent* event)
{
    if (!MayStopRunningCommand(tr("close this window"))) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void FirmwareUpgradeWindow::BootloaderLeft()
{
    controller_.BootloaderLeft();
    // hide(), unlike close(), sends no close event, so no question is asked when the bootloader
    // has gone.
    hide();
}

bool FirmwareUpgradeWindow::MayStopRunningCommand(const QString& then)
{
    if (!controller_.Busy())
        return true;
    // Before the first phase the brackets say starting, e.g. "<name> is running (starting). Stop
    // it and reset the board?".
    const QString question =
        tr("%1 is running (%2). Stop it and %3?")
            .arg(controller_.RunningName(),
                 controller_.RunningPhase().isEmpty() ? tr("starting") : controller_.RunningPhase(), then);
    QPointer<FirmwareUpgradeWindow> self(this);
    const BoxAnswer answer = MessageBoxes::Show(this, BoxKind::Confirmation, question, true);
    // The box waited for the user: the bootloader may have left meanwhile
    // and closed this window, or the command may have ended on its own.
    return self != nullptr && answer == BoxAnswer::Ok;
}

// ---- commands --------------------------------------------------------------------

void FirmwareUpgradeWindow::OnOpen()
{
    if (controller_.Busy())
        return;
    // documentsDir_ is passed for when no HEX folder is known yet.
    const std::optional<QString> chosen = chooser_(this, controller_.DialogFolder(documentsDir_));
    // The dialog waited for the user: the bootloader may have left meanwhile.
    if (!isVisible())
        return;
    // A cancelled dialog's nullopt is passed on as well.
    Import(chosen);
}

void FirmwareUpgradeWindow::Import(const std::optional<QString>& chosen)
{
    // Counting lines first lets the import's own output be picked out afterwards.
    const qsizetype before = memoUpgradeConsole_->Lines().size();
    controller_.OpenHexFile(chosen);
    // What the import said: how much it took, what it passed over and where.
    QStringList said = memoUpgradeConsole_->Lines().mid(before);
    said.removeAll(QString());
    // Keeps the last kResultLines non-empty lines: five new lines with one blank leave four, of
    // which the last two are shown; a single line is shown alone, and no lines hide the label.
    ShowResult(said.mid(std::max<qsizetype>(said.size() - kResultLines, 0)).join(QLatin1Char('\n')));
}

namespace {

// The one local .hex file (any case) a drag carries, or nothing.
std::optional<QString> DroppedHexFile(const QMimeData* mime)
{
    const QList<QUrl> urls = mime != nullptr ? mime->urls() : QList<QUrl>();
    // Exactly one URL is needed: dragging two HEX files imports neither.
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return std::nullopt;
    const QString path = urls.first().toLocalFile();
    // The suffix is compared without case, so firmware.HEX and firmware.hex both pass.
    if (QFileInfo(path).suffix().compare(QLatin1String("hex"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return path;
}

}  // namespace

void FirmwareUpgradeWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // An unaccepted drag gets no drop event, so a busy window or another kind of file is refused
    // here.
    if (!controller_.Busy() && DroppedHexFile(event->mimeData()))
        event->acceptProposedAction();
}

void FirmwareUpgradeWindow::dropEvent(QDropEvent* event)
{
    const std::optional<QString> path = DroppedHexFile(event->mimeData());
    // Checked again: a command may have started between entering and dropping.
    if (!path || controller_.Busy())
        return;
    event->acceptProposedAction();
    Import(path);
}

void FirmwareUpgradeWindow::ShowResult(const QString& text)
{
    lblUpgradeResult_->setText(text);
    // An empty text hides the label, and the layout gives its space to the console.
    lblUpgradeResult_->setVisible(!text.isEmpty());
}

QString FirmwareUpgradeWindow::ResultText() const
{
    // isVisibleTo asks about the label alone, so the text can be read while the window itself is
    // hidden.
    return lblUpgradeResult_->isVisibleTo(this) ? lblUpgradeResult_->text() : QString();
}

void FirmwareUpgradeWindow::OnProgram()
{
    controller_.Program();
}

void FirmwareUpgradeWindow::OnVerify()
{
    controller_.Verify();
}

void FirmwareUpgradeWindow::OnDeviceInfo()
{
    // Wrapping to the width is set before the device information arrives; nothing in this window
    // turns it off again.
    VerticalScrollBarOnly();
    controller_.DeviceInfo();
}

void FirmwareUpgradeWindow::OnExtDeviceInfo()
{
    VerticalScrollBarOnly();
    controller_.ExtendedDeviceInfo();
}

void FirmwareUpgradeWindow::OnReset()
{
    // Exit and Reset PIC restart the board: a running command is stopped
    // first, and only when the user agrees.
    if (!controller_.Busy()) {
        controller_.ResetPIC();
        return;
    }
    // isVisible covers the window being hidden, e.g. by BootloaderLeft, while the question was
    // open.
    if (!MayStopRunningCommand(tr("reset the board")) || !isVisible())
        return;
    // The reset is handed to Cancel as its callback and re-checks visibility when it runs, as the
    // window may have been hidden in between.
    controller_.Cancel([this] {
        if (isVisible())
            controller_.ResetPIC();
    });
}

void FirmwareUpgradeWindow::VerticalScrollBarOnly()
{
    memoUpgradeConsole_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memoUpgradeConsole_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

void FirmwareUpgradeWindow::OnBusyChanged(bool busy)
{
    // Close is not listed: Exit stays usable while busy, and OnReset asks before stopping the
    // command.
    for (QWidget* control : {static_cast<QWidget*>(tbtnFileOpen_), static_cast<QWidget*>(tbtnProgram_),
                             static_cast<QWidget*>(tbtnVerify_)})
        control->setEnabled(!busy);
    for (QAction* action : std::as_const(commandActions_))
        action->setEnabled(!busy);
    OnPhaseChanged(controller_.RunningPhase());
    if (busy)
        ShowResult(QString());
    panelProgress_->setVisible(busy);
    btnCancel_->setEnabled(busy);
    // So the command's last lines are on screen when the controls come back.
    if (!busy)
        memoUpgradeConsole_->Flush();
    // A showing that found a command still running connects now, deferred until this handler has
    // returned.
    if (!busy && connectPending_ && isVisible()) {
        connectPending_ = false;
        QTimer::singleShot(0, this, &FirmwareUpgradeWindow::Connect);
    }
}

void FirmwareUpgradeWindow::OnPhaseChanged(const QString& phase)
{
    // Busy until the phase's first progress report.
    progressUpgrade_->setRange(0, 0);
    progressUpgrade_->setValue(0);
    const QString name = phase.isEmpty() ? controller_.RunningName() : phase;
    // E.g. phase P at 40% reads "P: 40%"; with no phase the command's name is used, and with
    // neither only the percentage.
    progressUpgrade_->setFormat(name.isEmpty() ? QStringLiteral("%p%") : name + QStringLiteral(": %p%"));
}

void FirmwareUpgradeWindow::OnProgress(qint64 done, qint64 total)
{
    // A bar counts in int: scale large ranges down.
    const qint64 scale = total > INT_MAX ? total / INT_MAX + 1 : 1;
    progressUpgrade_->setRange(0, static_cast<int>(total / scale));
    progressUpgrade_->setValue(static_cast<int>(done / scale));
}

}  // namespace qz::ui
