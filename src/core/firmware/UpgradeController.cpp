#include "firmware/UpgradeController.h"

#include "firmware/UpgradeConsole.h"
#include "firmware/UpgradeLink.h"

#include <QFile>
#include <QFileInfo>

namespace qz {

namespace {
const QString kCancelled = QStringLiteral("Cancelled.");
}  // namespace

UpgradeController::UpgradeController(UpgradeLink& link, RxRing& ring, UpgradeConsole& console, QObject* parent)
    : QObject(parent), link_(link), console_(console), boot_(link, ring, data_, console), commands_(boot_)
{
    connect(&boot_, &Bootloader::progress, this, &UpgradeController::progress);
}

QString UpgradeController::DialogFolder(const QString& programDir) const
{
    return picHexFileDir_.isEmpty() ? programDir : picHexFileDir_;
}

void UpgradeController::Say(const QString& text)
{
    console_.AddUpgradeLine(text, UpgradeLineKind::Normal);
}

bool UpgradeController::Run(const std::function<bool()>& command)
{
    // The bootloader has one reply record per kind and one wait: a second
    // command inside the first one's wait would take its replies.
    if (busy_)
        return false;
    busy_ = true;
    cancelRequested_ = false;
    cancelSaid_ = false;
    boot_.SetStopCheck([this]() -> QString {
        if (cancelRequested_) {
            cancelSaid_ = true;
            return kCancelled;
        }
        return link_.BootloaderAttached() ? QString() : QStringLiteral("The bootloader device is gone.");
    });
    emit busyChanged(true);
    const bool ok = command();
    if (cancelRequested_ && !cancelSaid_)
        Say(kCancelled);
    boot_.SetStopCheck({});
    busy_ = false;
    emit busyChanged(false);
    return ok && !cancelRequested_;
}

void UpgradeController::Cancel()
{
    if (!busy_)
        return;
    cancelRequested_ = true;
    boot_.CancelWait();
}

bool UpgradeController::Showing()
{
    return Run([this] { return commands_.ConnectBootloader(); });
}

bool UpgradeController::OpenHexFile(const std::optional<QString>& chosen)
{
    return Run([this, &chosen] {
        if (!chosen || chosen->isEmpty()) {
            Say(QStringLiteral("No file selected!"));
            commands_.SetHexImportGood(false);
            return false;
        }
        picHexFileName_ = *chosen;
        picHexFileDir_ = QFileInfo(*chosen).absolutePath();
        if (folderStore_) {
            const QString error = folderStore_(picHexFileDir_);
            if (!error.isEmpty())
                Say(QStringLiteral("The HEX folder was not stored in the settings file: ") + error);
        }
        return Import(*chosen);
    });
}

bool UpgradeController::Import(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Say(QStringLiteral("Error: ") + file.errorString() + QStringLiteral(": ") + path);
        commands_.SetHexImportGood(false);
        return false;
    }
    return commands_.ImportHexFile(file);
}

bool UpgradeController::DeviceInfo()
{
    return Run([this] { return commands_.DeviceInfo(); });
}

bool UpgradeController::ExtendedDeviceInfo()
{
    return Run([this] { return commands_.ExtendedDeviceInfo(); });
}

bool UpgradeController::Program()
{
    return Run([this] { return commands_.ProgramDevice(); });
}

bool UpgradeController::Verify()
{
    return Run([this] { return commands_.VerifyDevice(); });
}

bool UpgradeController::ResetPIC()
{
    return Run([this] { return boot_.ResetDevice(); });
}

void UpgradeController::Closing()
{
    boot_.SetTimerPICExpired(true);
    Cancel();
}

}  // namespace qz
