#include "ui/app/SingleInstance.h"

#include "core/common/RuntimeFolder.h"

#include <QDir>
#include <QLocalSocket>

namespace qz::ui {

namespace {

constexpr char kRaise[] = "raise\n";
// A program that holds the lock answers at once; a hung one is not waited for long.
constexpr int kAnswerMs = 2000;

}  // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), folder_(folder), lock_(QDir(folder).filePath(QStringLiteral("quarnzorvel.lock")))
{
    // Held for the whole run: only a program that is gone leaves a stale lock.
    lock_.setStaleLockTime(0);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = server_.nextPendingConnection()) {
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            connect(client, &QLocalSocket::readyRead, this, [this, client] {
                if (client->readAll().contains("raise"))
                    emit raiseRequested();
                client->disconnectFromServer();
            });
        }
    });
}

QString SingleInstance::DefaultFolder()
{
    return RuntimeFolder();
}

QString SingleInstance::SocketName() const
{
#if defined(Q_OS_WIN)
    // Pipe names are per machine: the user's name keeps sessions apart.
    return QStringLiteral("QuarnZorvel-") + qEnvironmentVariable("USERNAME");
#else
    return QDir(folder_).filePath(QStringLiteral("quarnzorvel.socket"));
#endif
}

SingleInstance::Claim SingleInstance::ClaimSession()
{
    QDir().mkpath(folder_);
    if (lock_.tryLock(0)) {
        // A socket a crashed program left behind would keep listen() from working.
        QLocalServer::removeServer(SocketName());
        server_.listen(SocketName());
        return Claim::First;
    }
    if (lock_.error() != QLockFile::LockFailedError)
        return Claim::Unguarded;
    // Before any window or event loop exists: a bounded wait for the
    // running program's socket, as a command would make it.
    QLocalSocket socket;
    socket.connectToServer(SocketName());
    if (!socket.waitForConnected(kAnswerMs))
        return Claim::NoAnswer;
    socket.write(kRaise);
    if (!socket.waitForBytesWritten(kAnswerMs))
        return Claim::NoAnswer;
    socket.disconnectFromServer();
    return Claim::Raised;
}

QString SingleInstance::Holder() const
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock_.getLockInfo(&pid, &host, &application))
        return tr("another QuarnZorvel");
    return tr("%1 (process %2)").arg(application.isEmpty() ? QStringLiteral("QuarnZorvel") : application).arg(pid);
}

}  // namespace qz::ui
