#pragma once

// Serial ports that a running simulator (`zorvel-sim --pty`) publishes, so the
// serial port dialog can offer pseudo-terminals the platform does not list.
// Each simulator writes one small file into a per-user runtime folder and
// removes it when it ends; entries whose simulator or terminal is gone (a
// simulator that was killed) are skipped.

#include <QList>
#include <QString>

namespace qz {

struct PublishedPort {
    QString path;   // the terminal to open
    QString model;  // "quarn3", "glenk2", …
};

// The folder the entries live in (created when needed).
QString PublishedPortsFolder();

// Publishes a port for this process; returns the entry's file path (empty on
// failure). Remove it with UnpublishPort when the simulator ends.
QString PublishPort(const PublishedPort& port, const QString& folder = PublishedPortsFolder());
void UnpublishPort(const QString& entryFile);

QList<PublishedPort> PublishedPorts(const QString& folder = PublishedPortsFolder());

}  // namespace qz
