/*
 * Builds the context from a session; its serial link, HID link and connection are passed as
 * pointers, so all three are set.
 */
#include "core/scripts/BoardRequestContext.h"

#include "core/connection/Session.h"

namespace qz {

BoardRequestContext RequestContextOf(Session& session)
{
    return {session.board,      session.flags,   session.status, session.data,
            session.connection, &session.serial, &session.hid,   &session.connection};
}

}  // namespace qz
