#include "core/connection/Session.h"

#include "core/common/LogFile.h"
#include "core/common/Settings.h"

namespace qz {

Session::Session(HidBackend& backend, LogFile* log)
    : ring(log)
    , parser(ring, log)
    , connection(status, flags, known, parser)
    , serial(ring)
    , hid(backend, known, ring, status, connection)
    , board(hid, serial, status)
    , interpreter(ReplyContext{status, flags, data, known, dump, ledDriver, log}, connection)
    , menus(status, hid, board, connection)
    , log_(log)
{
    connection.SetLinks(&hid, &serial, &board);
    connection.SetLog(log);
    parser.SetInterpreter(&interpreter);
    hid.SetLog(log);
    serial.SetLog(log);
    // Received bytes are announced like posted window messages: the handler
    // runs from the event loop, never inside the transport's callback.
    QObject::connect(&hid, &HidLink::packetReceived, &connection, &Connection::OnPacketRx, Qt::QueuedConnection);
    QObject::connect(&hid, &HidLink::bootPacketReceived, &connection, &Connection::OnBootPacketRx,
                     Qt::QueuedConnection);
    QObject::connect(&serial, &SerialLink::packetReceived, &connection, &Connection::OnPacketRx, Qt::QueuedConnection);
    QObject::connect(&serial, &SerialLink::portError, &connection, &Connection::OnSerialPortLost);
    // A read larger than the ring's room is taken in pieces: between them
    // the handler the announcement would reach runs at once.
    ring.SetDrain([this] {
        if (hid.BootloaderMode())
            connection.OnBootPacketRx(ring.Unread());
        else
            connection.OnPacketRx(ring.Unread());
    });
}

void Session::SetConsole(Console* console)
{
    parser.SetConsole(console);
    hid.SetConsole(console);
}

QStringList Session::LoadSettings(Settings& settings)
{
    hid.InitKnownDevices(MAX_HID_SLOTS);
    const QStringList problems = settings.LoadSettings(known);
    for (const QString& problem : problems) {
        if (log_ != nullptr)
            log_->WriteLine(problem);
    }
    connection.SetDebugWindowAvailable(settings.Values().DebugWindowAvailable());
    return problems;
}

void Session::Start()
{
    parser.RxReset();
    parser.ClearConsoleLine();
    hid.SetBootloaderMode(false);
    status.ResetAPILevels();
    connection.SetAppState(AppStateKind::Running);
    hid.Start();
    connection.timerInterval().start();
}

}  // namespace qz
