/*
 * Runs the upgrade window's commands one at a time. Each public command asks UpgradeCommands for a
 * new operation and hands it to Run, which takes ownership, parents it to the controller, forwards
 * its phase, progress and finished signals, and starts it. OnFinished turns the result into a
 * one-line verdict, schedules the operation's deletion, writes an unsuccessful result's message to
 * the console, and then runs any continuation left by Cancel. Opening a HEX file reads it
 * synchronously through a QFile, but it is also refused while an operation runs.
 */
#include "core/firmware/UpgradeController.h"

#include "core/firmware/BootFaults.h"
#include "core/firmware/UpgradeConsole.h"
#include "core/firmware/UpgradeLink.h"

#include <QFile>
#include <QFileInfo>

namespace qz {

UpgradeController::UpgradeController(UpgradeLink& link, RxRing& ring, UpgradeConsole& console, QObject* parent)
    : QObject(parent), console_(console), boot_(link, ring, data_, console), commands_(boot_)
{
}

// Deleted here rather than left to QObject's child cleanup, because that cleanup runs after boot_
// and commands_ have already been destroyed.
UpgradeController::~UpgradeController()
{
    // The command holds the bootloader and the commands: it goes first,
    // silently (nobody is left to tell).
    delete running_.data();
}

QString UpgradeController::DialogFolder(const QString& programDir) const
{
    // With no folder read from the settings and no file chosen yet, the dialog opens in
    // programDir; after a file is chosen, it opens in that file's folder.
    return picHexFileDir_.isEmpty() ? programDir : picHexFileDir_;
}

QString UpgradeController::RunningName() const
{
    return running_ != nullptr ? running_->Name() : QString();
}

QString UpgradeController::RunningPhase() const
{
    return running_ != nullptr ? running_->Phase() : QString();
}

void UpgradeController::Say(const QString& text)
{
    console_.AddUpgradeLine(text, UpgradeLineKind::Normal);
}

// When refused, the operation that was passed in is destroyed by its unique_ptr on return.
// Otherwise ownership moves to Qt's parent tree, and running_, a QPointer, reads null once the
// operation is gone. Signals are connected and busyChanged(true) is emitted before Start, so
// anything Start emits reaches the window in order.
bool UpgradeController::Run(std::unique_ptr<Operation> command)
{
    // The bootloader has one reply record per kind: a second command would
    // take the first one's replies.
    if (Busy())
        return false;
    Operation* op = command.release();
    op->setParent(this);
    running_ = op;
    connect(op, &Operation::phaseChanged, this, &UpgradeController::phaseChanged);
    connect(op, &Operation::progress, this, &UpgradeController::progress);
    connect(op, &Operation::finished, this, &UpgradeController::OnFinished);
    emit busyChanged(true);
    op->Start();
    return true;
}

// Cancellation is checked before failure. For example, "Program" failing with "Verify failed!"
// gives "Program failed: Verify failed!", while "Verify" failing keeps the message as it is. A
// successful Program or Verify gives "Verify passed!", Connection gives nothing, and any other
// command X gives "X: done.".
QString UpgradeController::Verdict(const QString& command, const OperationResult& result)
{
    if (result.Cancelled())
        return tr("%1 was cancelled.").arg(command);
    if (result.Failed()) {
        // "Verify failed!" names its command already.
        return result.message.startsWith(command) ? result.message : tr("%1 failed: %2").arg(command, result.message);
    }
    if (command == QLatin1String("Program") || command == QLatin1String("Verify"))
        return tr("Verify passed!");
    if (command == QLatin1String("Connection"))
        return {};
    return tr("%1: done.").arg(command);
}

// The name is read before running_ is cleared. deleteLater is used because the operation is still
// emitting finished. running_ is nulled before the signals, so their handlers see Busy() false and
// may start another command. The continuation is moved out and cleared before it runs, so it runs
// once, and a Cancel it makes can store a fresh one.
void UpgradeController::OnFinished(const OperationResult& result)
{
    lastVerdict_ = Verdict(running_ != nullptr ? running_->Name() : QString(), result);
    if (running_ != nullptr)
        running_->deleteLater();
    running_ = nullptr;
    if (!result.Succeeded() && !result.message.isEmpty())
        Say(result.message);
    emit busyChanged(false);
    emit commandFinished(result);
    if (afterCancel_) {
        const std::function<void()> then = std::move(afterCancel_);
        afterCancel_ = nullptr;
        then();
    }
}

// When idle, then runs at once, inside this call. When busy, it waits for OnFinished. A second
// Cancel before the result arrives replaces the first continuation.
void UpgradeController::Cancel(std::function<void()> then)
{
    if (!Busy()) {
        if (then)
            then();
        return;
    }
    afterCancel_ = std::move(then);
    running_->Cancel();
}

void UpgradeController::BootloaderLeft()
{
    if (!Busy())
        return;
    // A command that waits for the board to leave (Reset PIC) ends well;
    // any other ends saying the bootloader is gone.
    running_->Wake();
    running_->Abort(GoneText());
}

bool UpgradeController::Showing()
{
    return Run(commands_.Connect());
}

// The folder is remembered and stored even if the import then fails. A storage error is only
// reported; the import still goes ahead. Both nullopt and an empty path mark the import as bad.
bool UpgradeController::OpenHexFile(const std::optional<QString>& chosen)
{
    if (Busy())
        return false;
    if (!chosen || chosen->isEmpty()) {
        Say(tr("No file selected!"));
        commands_.SetHexImportGood(false);
        return false;
    }
    picHexFileName_ = *chosen;
    picHexFileDir_ = QFileInfo(*chosen).absolutePath();
    if (folderStore_) {
        const QString error = folderStore_(picHexFileDir_);
        if (!error.isEmpty())
            Say(tr("The HEX folder was not stored in the settings file: ") + error);
    }
    return Import(*chosen);
}

// An open failure is reported with Qt's error text and the path. The file closes when the QFile
// goes out of scope.
bool UpgradeController::Import(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Say(tr("Error: ") + file.errorString() + QStringLiteral(": ") + path);
        commands_.SetHexImportGood(false);
        return false;
    }
    return commands_.ImportHexFile(file);
}

bool UpgradeController::DeviceInfo()
{
    return Run(commands_.DeviceInfo());
}

bool UpgradeController::ExtendedDeviceInfo()
{
    return Run(commands_.ExtendedDeviceInfo());
}

bool UpgradeController::Program()
{
    return Run(commands_.ProgramDevice());
}

bool UpgradeController::Verify()
{
    return Run(commands_.Verify());
}

bool UpgradeController::ResetPIC()
{
    return Run(commands_.Reset());
}

}  // namespace qz
