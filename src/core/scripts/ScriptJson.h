#pragma once

// Script lines as JSON: the form `zorvel script show --json` prints and
// `zorvel script build` reads.
//
//   {"model": "quarn3", "lines": [{"index": 1, "instruction": "E1",
//     "time_tenths": 25, "words": ["E1019301FF"],
//     "leds": [{"led": 3, "style": 1, "brightness": 255, "features": 0}],
//     "motors": [{"motor": 1, "state": 1, "speed": 255, "sensor": false, "action": 0}],
//     "wait_event": 0}]}

#include "core/scripts/ScriptDocument.h"
#include "core/scripts/ScriptEditorProfile.h"
#include "core/scripts/ScriptLineInfo.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QTextStream>

#include <optional>
#include <vector>

namespace qz {

QJsonObject LineToJson(const ScriptLineInfo& line);
// Writes {"lines": [...], "model": MODEL} as QJsonDocument's indented text,
// line by line.
void WriteScriptJson(QTextStream& out, const QString& model, const std::vector<ScriptLineInfo>& lines);

// The lines of a JSON script, checked against what the model's editor can
// make. Missing values take the editor's defaults; "index" and "words" are
// not needed (given words are kept for comparison). On a fault, nothing and
// a message naming the line and the value.
std::optional<std::vector<ScriptLineInfo>> LinesFromJson(const QJsonObject& root, const ScriptEditorProfile& profile,
                                                         QString& error);

// Puts one line into the document through the editor's own operations, as
// a user would set its controls and press "Insert After"; false when the
// document refused it (told to its message sink).
bool ComposeLine(ScriptDocument& doc, ScriptControls& controls, const ScriptLineInfo& line);

// The lines of a JSON text, made by an editor of the profile of its own
// (its rules, its memory of 65,535 words), ready to paste; nothing and the
// reason when the text is no script of this model.
std::optional<ScriptLinesClip> ClipFromJson(const QByteArray& text, const ScriptEditorProfile& profile, QString& error);
// The JSON text of copied lines.
QString ClipJson(const ScriptLinesClip& clip, const QString& model);

}  // namespace qz
