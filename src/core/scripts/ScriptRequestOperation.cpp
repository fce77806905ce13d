/*
 * Runs one of four script requests that the board does not answer, as a board operation. The
 * constructor titles the operation after the request. Begin sends the request through a
 * ScriptBoardOps built on the shared context, then succeeds or fails at once, so the operation
 * ends within Begin.
 */
#include "core/scripts/ScriptRequestOperation.h"

#include "core/scripts/ScriptBoardOps.h"

#include <QCoreApplication>

namespace qz {

namespace {

// Gives the operation's title. The empty string after the switch is reached only for a value
// outside the four enumerators.
QString RequestName(ScriptRequest request)
{
    switch (request) {
    case ScriptRequest::Reset: return QCoreApplication::translate("qz::ScriptRequestOperation", "Reset Script");
    case ScriptRequest::Start: return QCoreApplication::translate("qz::ScriptRequestOperation", "Start Script");
    case ScriptRequest::Stop: return QCoreApplication::translate("qz::ScriptRequestOperation", "Stop Script");
    case ScriptRequest::AutoStart: return QCoreApplication::translate("qz::ScriptRequestOperation", "Auto Start");
    }
    return QString();
}

}  // namespace

ScriptRequestOperation::ScriptRequestOperation(const BoardRequestContext& context, ScriptRequest request, bool enable,
                                               QObject* parent)
    : BoardOperation(RequestName(request), context, parent), request_(request), enable_(enable)
{
}

void ScriptRequestOperation::Begin()
{
    ScriptBoardOps ops(ctx_);
    bool sent = false;
    switch (request_) {
    case ScriptRequest::Reset: sent = ops.ResetScript(); break;
    case ScriptRequest::Start: sent = ops.StartScript(); break;
    case ScriptRequest::Stop: sent = ops.StopScript(); break;
    case ScriptRequest::AutoStart: sent = ops.SendScriptAutoStart(enable_); break;
    }
    if (!sent) {
        const QString loss = BoardLoss();
        // When the context records no reason for the lost board, a general reason is used instead,
        // so the failure text always says why.
        Fail(FailureText(loss.isEmpty() ? tr("the board cannot be reached") : loss));
        return;
    }
    Succeed();
}

}  // namespace qz
