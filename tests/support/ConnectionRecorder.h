/*
 * Subscribes to each Connection signal and records it in a form tests can read. Every signal
 * becomes one short text in events, and a few kinds also feed lists and counters that tests check
 * often. Texts and Events filter these records afterwards. The lambdas capture this, so a copy
 * would leave them writing into the old object; that is why copying is deleted.
 */
#pragma once

#include "core/connection/Connection.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <utility>

namespace qz::test {

// Records what a Connection announces, as the program's windows would see
// it (direct connections). `events` keeps every signal in order as short
// texts: "status:<panel>:<text>", "console:<text>", "panels:<0|1>",
// "handshake:<slot>", "identified:<model>:<slot>", "inService:<model>:<slot>",
// "failed:<slot>:<reason>", "lost:<model>:<reason>", "noBoard:<text>",
// "bootPresent:<0|1>", "bootStarted", "bootLeft".
class ConnectionRecorder {
public:
    explicit ConnectionRecorder(Connection& c)
    {
        // Status entries are stored as "<panel>|<text>", with the panel as the enum's integer, so
        // that Texts can strip the panel at the first bar.
        QObject::connect(&c, &Connection::statusText, &c, [this](const QString& text, StatusPanel panel) {
            status << QStringLiteral("%1|%2").arg(static_cast<int>(panel)).arg(text);
            events << QStringLiteral("status:%1:%2").arg(static_cast<int>(panel)).arg(text);
        });
        QObject::connect(&c, &Connection::consoleLine, &c, [this](const QString& text) {
            console << text;
            events << QStringLiteral("console:") + text;
        });
        QObject::connect(&c, &Connection::statusBarPanelsChanged, &c,
                         [this](bool two) { events << QStringLiteral("panels:%1").arg(two ? 1 : 0); });
        // The connection kind is dropped; only the slot is recorded.
        QObject::connect(&c, &Connection::handshakeRequested, &c,
                         [this](ConnectionKind, int slot) { events << QStringLiteral("handshake:%1").arg(slot); });
        // Every identification is appended to opened as (slot, model), repeats included.
        QObject::connect(&c, &Connection::boardIdentified, &c, [this](FixtureType type, int slot) {
            opened.append({slot, type});
            events << QStringLiteral("identified:%1:%2").arg(Ord(type)).arg(slot);
        });
        QObject::connect(&c, &Connection::boardInService, &c, [this](FixtureType type, int slot) {
            events << QStringLiteral("inService:%1:%2").arg(Ord(type)).arg(slot);
        });
        QObject::connect(&c, &Connection::handshakeFailed, &c, [this](ConnectionKind, int slot, const QString& reason) {
            events << QStringLiteral("failed:%1:%2").arg(slot).arg(reason);
        });
        // A loss that carries FixtureType::None is still logged in events, but it adds nothing to
        // closed.
        QObject::connect(&c, &Connection::boardLost, &c, [this](FixtureType type, const QString& reason) {
            if (type != FixtureType::None)
                closed.append(Ord(type));
            events << QStringLiteral("lost:%1:%2").arg(Ord(type)).arg(reason);
        });
        QObject::connect(&c, &Connection::noBoard, &c, [this](const QString& text) {
            ++noBoard;
            events << QStringLiteral("noBoard:") + text;
        });
        QObject::connect(&c, &Connection::bootloaderPresenceChanged, &c,
                         [this](bool present) { events << QStringLiteral("bootPresent:%1").arg(present ? 1 : 0); });
        // upgradeShown counts bootloaderStarted signals.
        QObject::connect(&c, &Connection::bootloaderStarted, &c, [this] {
            ++upgradeShown;
            events << QStringLiteral("bootStarted");
        });
        QObject::connect(&c, &Connection::bootloaderLeft, &c, [this] { events << QStringLiteral("bootLeft"); });
    }
    ConnectionRecorder(const ConnectionRecorder&) = delete;
    ConnectionRecorder& operator=(const ConnectionRecorder&) = delete;

    // The status texts without their panels.
    QStringList Texts() const
    {
        QStringList texts;
        // section(…, 1) keeps everything after the first bar, so a text that itself contains '|'
        // stays whole.
        for (const QString& s : status)
            texts << s.section(QLatin1Char('|'), 1);
        return texts;
    }
    // The events that start with one of `kinds` ("identified", "lost", …), in order.
    QStringList Events(const QStringList& kinds) const
    {
        QStringList picked;
        for (const QString& e : events) {
            // The kind is the text before the first colon, and it must equal an entry in kinds
            // exactly; "status:1:x" matches "status" but not "stat".
            if (kinds.contains(e.section(QLatin1Char(':'), 0, 0)))
                picked << e;
        }
        return picked;
    }

    QStringList events;
    QStringList status;
    QStringList console;
    // Boards shown (slot, model) and models lost (the windows' closing), in order.
    QList<std::pair<int, FixtureType>> opened;
    QList<int> closed;
    int upgradeShown = 0;
    int noBoard = 0;
};

}  // namespace qz::test
