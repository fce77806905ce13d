#pragma once

// What the script and clock requests need from the running program: the
// link that sends, the flags the replies set, the board's identity, the
// script arrays (the echoes decode words through them), and where status
// texts and console lines go. A Session holds all of them.

namespace qz {

class BoardLink;
class Connection;
class DeviceStatus;
class HidLink;
class ReplySink;
class SerialLink;
class Session;
struct ProgramData;
struct ReplyFlags;

struct BoardRequestContext {
    BoardLink& board;
    ReplyFlags& flags;
    DeviceStatus& status;
    ProgramData& data;
    // Status texts (ShowStatus, which also copies them to the console) and
    // plain console lines (AddConsoleLine).
    ReplySink& texts;
    // The links, when there are any: their announcements of received bytes
    // wake a waiting operation, and they tell when the board went away.
    SerialLink* serial = nullptr;
    HidLink* hid = nullptr;
    // When the program closes, what still runs is cancelled.
    Connection* connection = nullptr;
};

// The session's parts; texts go through its connection to the main window
// and the command window.
BoardRequestContext RequestContextOf(Session& session);

}  // namespace qz
