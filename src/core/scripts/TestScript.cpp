/*
 * Builds three 40-bit words and echoes each under "SAVE" before appending its file bytes. The
 * collected bytes are written in one call, and any write error goes to the message sink.
 */
#include "core/scripts/TestScript.h"

#include "core/link/CommandCodes.h"
#include "core/scripts/ScriptFile.h"
#include "core/scripts/ScriptWord.h"
#include "core/scripts/ScriptWord40.h"

namespace qz {

bool GenerateScript(const QString& path, ProgramData& data, Console& console, ScriptMessageSink& messages)
{
    Uint40 motors = MakeWord40(SCRIPT_CMD_MOTOR, 0);
    // Speed 0xFF goes in the low byte and the forward direction at bit 16.
    motors.Data |= (Ord(MotorDirection::Forward) << 16) | 0xFFu;
    Uint40 sensor = MakeWord40(SCRIPT_CMD_SENSOR, 1);
    // Bit 0 flags motor 1's sensor as in use.
    sensor.Data |= 0x1u;
    const Uint40 words[] = {motors, sensor, MakeWord40(SCRIPT_CMD_RESTART, 600)};
    QByteArray bytes;
    for (const Uint40& w : words) {
        EchoScriptWord40(QStringLiteral("SAVE"), QString(), w, data, console);
        const auto b = WordBytes40(w, WordPlace::File);
        bytes.append(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
    }
    const ScriptFileWrite written = WriteScriptFile(path, bytes);
    if (!written.ok)
        messages.ShowScriptError(written.error);
    return written.ok;
}

}  // namespace qz
