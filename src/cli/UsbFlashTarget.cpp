#include "UsbFlashTarget.h"

#include "common/Settings.h"
#include "common/Wait.h"

namespace qz::cli {

UsbFlashTarget::UsbFlashTarget(std::shared_ptr<HidBackend> backend, QTextStream& err, UsbFlashOptions options)
    : backend_(std::move(backend))
    , err_(err)
    , options_(std::move(options))
    , session_(*backend_, *this)
    , link_(session_.hid, session_.board, session_.connection)
{
    session_.connection.SetTimings(options_.timings);
    session_.hid.SetHotplugInterval(options_.hotplugInterval);
}

UsbFlashTarget::~UsbFlashTarget()
{
    session_.connection.Shutdown();
    session_.hid.Stop();
}

void UsbFlashTarget::SbarInfoMsg(const QString& text, int /*panel*/)
{
    AddConsoleLine(text);
}

void UsbFlashTarget::AddConsoleLine(const QString& text)
{
    if (options_.statusLines)
        err_ << "   status: " << text << '\n';
}

bool UsbFlashTarget::Start(QString* error)
{
    Settings settings(options_.programDir, options_.userConfigDir, options_.sharedSettingsDir);
    for (const QString& problem : session_.LoadSettings(settings))
        AddConsoleLine(problem);
    if (options_.afterSettings)
        options_.afterSettings(session_.known);
    session_.Start();

    HidLink& hid = session_.hid;
    if (hid.BootDevice() == nullptr && !hid.AnyModelDevicePresent()) {
        *error = QStringLiteral("No board is connected by USB.");
        return false;
    }
    // The board is taken into service first, as in the program: restarting
    // it in the middle of its handshake would leave that waiting.
    const WaitResult ready =
        WaitUntil([this, &hid] { return hid.BootDevice() != nullptr || session_.status.FixtureConnected(); },
                  options_.readyTimeout);
    if (ready != WaitResult::Done) {
        *error = QStringLiteral("The board did not answer its connection handshake within %1 ms.")
                     .arg(options_.readyTimeout.count());
        return false;
    }
    return true;
}

}  // namespace qz::cli
