#pragma once

// One desktop program per user session. The first start holds a lock file
// in the user's runtime folder and listens on a local socket beside it; a
// later start finds the lock held, asks the running program to bring its
// main window to the front and ends before it opens anything (its log, the
// boards), so the first program's log and boards stay its own.

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

namespace qz::ui {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `folder`: where the lock and the socket live (the runtime folder).
    explicit SingleInstance(const QString& folder = DefaultFolder(), QObject* parent = nullptr);

    enum class Claim {
        First,      // this is the program; it is asked to come to the front from now on
        Raised,     // another one runs and was asked to come to the front
        NoAnswer,   // another one runs but did not take the request
        Unguarded,  // no lock can be made here; this program runs without the guard
    };
    Claim ClaimSession();
    // For a refused start: "QuarnZorvel (process 1234)".
    QString Holder() const;

    static QString DefaultFolder();

signals:
    // A later start asked for the main window.
    void raiseRequested();

private:
    QString SocketName() const;

    QString folder_;
    QLockFile lock_;
    QLocalServer server_;
};

}  // namespace qz::ui
