/*
 * Converts script lines between ScriptLineInfo and JSON. On output, LineToJson builds one object
 * per line, and WriteScriptJson streams those objects as the text QJsonDocument would print for
 * the whole document. On input, LinesFromJson checks the model and then reads each line through
 * ReadLine, Reader, ReadLed and ReadMotor. These check every value against the editor profile and
 * stop at the first fault, with a message naming its place. ClipFromJson replays the checked lines
 * into a scratch document through ComposeLine and copies every line out as a clip; ClipJson writes
 * a clip back as JSON.
 */
#include "core/scripts/ScriptJson.h"

#include "core/common/HexText.h"
#include "core/link/CommandCodes.h"
#include "core/scripts/ScriptDocumentFactory.h"
#include "core/scripts/ScriptWord.h"

#include <QJsonArray>
#include <QJsonParseError>

#include <algorithm>
#include <cmath>

namespace qz {

QJsonObject LineToJson(const ScriptLineInfo& line)
{
    QJsonArray words;
    for (const QString& w : line.words)
        words.append(w);
    QJsonArray leds;
    for (const ScriptLedInfo& led : line.leds)
        leds.append(QJsonObject{{QStringLiteral("led"), led.led},
                                {QStringLiteral("style"), led.style},
                                {QStringLiteral("brightness"), led.brightness},
                                {QStringLiteral("features"), led.features}});
    QJsonArray motors;
    for (const ScriptMotorInfo& motor : line.motors)
        motors.append(QJsonObject{{QStringLiteral("motor"), motor.motor},
                                  {QStringLiteral("state"), motor.state},
                                  {QStringLiteral("speed"), motor.speed},
                                  {QStringLiteral("sensor"), motor.sensor},
                                  {QStringLiteral("action"), motor.action}});
    // The instruction is written as two hexadecimal digits, which Reader::Code reads back.
    // QJsonObject keeps its keys sorted, so that is the order they print in.
    return QJsonObject{{QStringLiteral("index"), line.index},
                       {QStringLiteral("instruction"), HexText(line.instruction, 2)},
                       {QStringLiteral("time_tenths"), line.timeTenths},
                       {QStringLiteral("words"), words},
                       {QStringLiteral("leds"), leds},
                       {QStringLiteral("motors"), motors},
                       {QStringLiteral("wait_event"), line.waitEvent}};
}

void WriteScriptJson(QTextStream& out, const QString& model, const std::vector<ScriptLineInfo>& lines)
{
    // The text QJsonDocument writes for {"lines": [...], "model": ...} (keys
    // in their sorted order), one line object at a time: the whole document
    // of a long script took ten times the size of its text.
    out << "{\n    \"lines\": [";
    // The first line object follows the opening bracket after a bare newline; each later one
    // follows a comma and a newline.
    const char* separator = "\n";
    for (const ScriptLineInfo& line : lines) {
        QByteArray text = QJsonDocument(LineToJson(line)).toJson(QJsonDocument::Indented);
        text.chop(1);  // its last newline is the separator's
        // Each line of the object's text is indented eight more spaces so that it sits at depth
        // two, inside the "lines" array.
        out << separator << "        " << text.replace("\n", "\n        ");
        separator = ",\n";
    }
    // The model's name as a JSON string: the compact form of a one-element array, brackets dropped.
    const QByteArray name = QJsonDocument(QJsonArray{model}).toJson(QJsonDocument::Compact);
    // Example: model abc prints as ["abc"], and mid(1, size - 2) leaves "abc" with its quotes and
    // any escapes.
    out << "\n    ],\n    \"model\": " << name.mid(1, name.size() - 2) << "\n}\n";
}

namespace {

// Where a value is: "line 3", "line 3, LED 2". Its text is made only for a
// message; a script has tens of thousands of places.
struct Place {
    int line = 0;
    const char* part = nullptr;  // "LED", "motor"
    int number = 0;

    QString Text() const
    {
        QString text = QStringLiteral("line %1").arg(line);
        if (part != nullptr)
            text += QStringLiteral(", %1 %2").arg(QLatin1String(part)).arg(number);
        return text;
    }
};

// Reads the values of one JSON object, naming the place in every message.
class Reader {
public:
    // Holds references to the object and the error string, so both must outlive the Reader.
    // Several Readers of one line share the same error string.
    Reader(const QJsonObject& object, Place place, QString& error) : object_(object), place_(place), error_(error) {}

    // Fails on the first key, in the object's own order, that is not among keys.
    bool OnlyKeys(std::initializer_list<const char*> keys)
    {
        for (auto it = object_.begin(); it != object_.end(); ++it) {
            const QString key = it.key();
            if (std::none_of(keys.begin(), keys.end(), [&key](const char* k) { return key == QLatin1String(k); }))
                return Fail(QStringLiteral("unknown key \"%1\"").arg(key));
        }
        return true;
    }

    // An integer from `low` to `high`; `fallback` when the key is missing
    // (no fallback: the key is required).
    std::optional<int> Int(const char* key, int low, int high, std::optional<int> fallback)
    {
        // When the key is missing and no fallback is given, Fail is called and the empty fallback
        // is returned.
        const QJsonValue v = object_.value(QLatin1String(key));
        if (v.isUndefined()) {
            if (!fallback)
                Fail(QStringLiteral("\"%1\" is missing").arg(QLatin1String(key)));
            return fallback;
        }
        // A value that is not a number takes NaN, which fails the test below because NaN never
        // equals its floor. Example: 2.5 fails, 3.0 gives 3, and the string "3" fails.
        const double d = v.toDouble(std::nan(""));
        if (!v.isDouble() || d != std::floor(d) || d < low || d > high) {
            Fail(QStringLiteral("\"%1\" must be a whole number from %2 to %3")
                     .arg(QLatin1String(key))
                     .arg(low)
                     .arg(high));
            return std::nullopt;
        }
        return static_cast<int>(d);
    }

    // A missing key gives the fallback; a present value that is not a boolean fails.
    std::optional<bool> Bool(const char* key, bool fallback)
    {
        const QJsonValue v = object_.value(QLatin1String(key));
        if (v.isUndefined())
            return fallback;
        if (!v.isBool()) {
            Fail(QStringLiteral("\"%1\" must be true or false").arg(QLatin1String(key)));
            return std::nullopt;
        }
        return v.toBool();
    }

    // An instruction code: two hexadecimal digits ("E1", "0xE1") or a number.
    std::optional<int> Code(const char* key)
    {
        const QJsonValue v = object_.value(QLatin1String(key));
        if (v.isString()) {
            // Example: " 0xE1 " becomes "E1", which is 225. "1E1" fails as three digits, and a
            // bare "0x" fails because it leaves no digits.
            QString text = v.toString().trimmed();
            if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
                text = text.mid(2);
            bool ok = false;
            const int code = text.toInt(&ok, 16);
            if (ok && code >= 0 && code <= 0xFF && !text.isEmpty() && text.size() <= 2)
                return code;
        } else if (v.isDouble()) {
            // A number goes to Int, which reports its own fault. Missing keys and other types fall
            // through to the message below.
            return Int(key, 0, 0xFF, std::nullopt);
        }
        Fail(QStringLiteral("\"%1\" must be an instruction code such as \"E1\"").arg(QLatin1String(key)));
        return std::nullopt;
    }

    std::optional<QJsonArray> Array(const char* key)
    {
        const QJsonValue v = object_.value(QLatin1String(key));
        // A missing key counts as an empty list, so a line may leave out words, LEDs or motors.
        if (v.isUndefined())
            return QJsonArray();
        if (!v.isArray()) {
            Fail(QStringLiteral("\"%1\" must be a list").arg(QLatin1String(key)));
            return std::nullopt;
        }
        return v.toArray();
    }

    // Keeps only the first message of a whole read. It always returns false, so callers can return
    // its result directly.
    bool Fail(const QString& what)
    {
        if (error_.isEmpty())
            error_ = place_.Text() + QStringLiteral(": ") + what;
        return false;
    }

private:
    const QJsonObject& object_;
    Place place_;
    QString& error_;
};

// Lists the profile's instructions as "code label" pairs, joined by commas, for the message about
// an instruction the editor does not offer.
QString OfferedList(const ScriptEditorProfile& profile)
{
    QStringList items;
    for (const ScriptInstructionEntry& e : profile.instructions)
        items << QStringLiteral("%1 %2").arg(HexText(e.code, 2), e.label);
    return items.join(QStringLiteral(", "));
}

bool ReadLed(const QJsonValue& value, Place place, const ScriptEditorProfile& profile, std::vector<ScriptLedInfo>& out,
             QString& error)
{
    if (!value.isObject()) {
        error = place.Text() + QStringLiteral(": each LED must be an object");
        return false;
    }
    const QJsonObject object = value.toObject();
    Reader r(object, place, error);
    if (!r.OnlyKeys({"led", "style", "brightness", "features"}))
        return false;
    // The LED number is read first, so that the second Reader can name the LED in every later
    // message.
    const auto n = r.Int("led", 1, profile.ledCount, std::nullopt);
    if (!n)
        return false;
    if (!profile.LEDSettable(*n))
        return r.Fail(QStringLiteral("LED %1 cannot be set in the %2 editor").arg(*n).arg(profile.name));
    Reader led(object, {place.line, "LED", *n}, error);
    // When the profile fixes LED 10, that LED allows styles 0 and 1 only.
    const int maxStyle = profile.fixedLED10 && *n == 10 ? 1 : profile.maxStyle;
    const auto style = led.Int("style", 0, maxStyle, 0);
    const auto brightness = led.Int("brightness", 0, 255, 255);
    // Features range over 0 to 15 only when the profile has LED features; otherwise only 0 is
    // accepted. Missing values take style 0, brightness 255 and features 0.
    const auto features = led.Int("features", 0, profile.ledFeatures ? 15 : 0, 0);
    if (!style || !brightness || !features)
        return false;
    // Bits 0 and 1 exclude each other, and so do bits 2 and 3. Example: 3, 7 and 12 are rejected,
    // while 5 is accepted.
    if ((*features & 3) == 3 || (*features & 12) == 12)
        return led.Fail(QStringLiteral("features %1 combine two that exclude each other").arg(*features));
    out.push_back({*n, *style, *brightness, *features});
    return true;
}

bool ReadMotor(const QJsonValue& value, Place place, const ScriptEditorProfile& profile,
               std::vector<ScriptMotorInfo>& out, QString& error)
{
    if (!value.isObject()) {
        error = place.Text() + QStringLiteral(": each motor must be an object");
        return false;
    }
    const QJsonObject object = value.toObject();
    Reader r(object, place, error);
    if (!r.OnlyKeys({"motor", "state", "speed", "sensor", "action"}))
        return false;
    // In a profile without motors, any motor entry is a fault.
    if (profile.motorCount == 0)
        return r.Fail(QStringLiteral("the %1 editor has no motors").arg(profile.name));
    const auto m = r.Int("motor", 1, profile.motorCount, std::nullopt);
    if (!m)
        return false;
    Reader motor(object, {place.line, "motor", *m}, error);
    // Missing values take state 0, speed 255 and sensor false.
    const auto state = motor.Int("state", 0, 3, 0);
    const auto speed = motor.Int("speed", 0, 255, 255);
    const auto sensor = motor.Bool("sensor", false);
    if (!state || !speed || !sensor)
        return false;
    if (*sensor && *m > profile.sensorMotors)
        return motor.Fail(QStringLiteral("this motor has no sensor"));
    // The 32-bit form carries the "Motor Action" position (0 stop, 1 reverse).
    const int maxAction = profile.form == ScriptWordForm::Word32 ? 1 : 2;
    // Without a sensor the only allowed action is 0, so a nonzero action on a motor without a
    // sensor fails.
    const auto action = motor.Int("action", 0, *sensor ? maxAction : 0, 0);
    if (!action)
        return false;
    out.push_back({*m, *state, *speed, *sensor, *action});
    return true;
}

std::optional<ScriptLineInfo> ReadLine(const QJsonValue& value, int number, const ScriptEditorProfile& profile,
                                       QString& error)
{
    // "index" is accepted as a key but not read; the line takes its position in the list.
    const Place place{number};
    if (!value.isObject()) {
        error = place.Text() + QStringLiteral(": each line must be an object");
        return std::nullopt;
    }
    const QJsonObject object = value.toObject();
    Reader r(object, place, error);
    if (!r.OnlyKeys({"index", "instruction", "time_tenths", "words", "leds", "motors", "wait_event"}))
        return std::nullopt;
    ScriptLineInfo line;
    line.index = number;
    const auto code = r.Code("instruction");
    if (!code)
        return std::nullopt;
    // The message lists every instruction the profile offers.
    if (!profile.Offers(static_cast<std::uint8_t>(*code))) {
        r.Fail(QStringLiteral("instruction %1 is not one the %2 editor offers (%3)")
                   .arg(HexText(static_cast<std::uint64_t>(*code), 2), profile.name, OfferedList(profile)));
        return std::nullopt;
    }
    line.instruction = static_cast<std::uint8_t>(*code);
    // All five values are read before any is checked. Fail keeps the first message, so the
    // earliest fault in this order is the one reported.
    const auto time = r.Int("time_tenths", 0, SCRIPT_TIME_MAX, std::nullopt);
    const auto wait = r.Int("wait_event", 0, profile.waitEvents, 0);
    const auto words = r.Array("words");
    const auto leds = r.Array("leds");
    const auto motors = r.Array("motors");
    if (!time || !wait || !words || !leds || !motors)
        return std::nullopt;
    line.timeTenths = *time;
    line.waitEvent = *wait;
    for (const QJsonValue& w : *words) {
        if (!w.isString()) {
            r.Fail(QStringLiteral("\"words\" must hold hexadecimal texts"));
            return std::nullopt;
        }
        // Words are kept trimmed and in upper case, without checking that they are hexadecimal.
        line.words << w.toString().trimmed().toUpper();
    }
    for (const QJsonValue& led : *leds) {
        if (!ReadLed(led, place, profile, line.leds, error))
            return std::nullopt;
    }
    for (const QJsonValue& motor : *motors) {
        if (!ReadMotor(motor, place, profile, line.motors, error))
            return std::nullopt;
    }
    return line;
}

}  // namespace

std::optional<std::vector<ScriptLineInfo>> LinesFromJson(const QJsonObject& root, const ScriptEditorProfile& profile,
                                                         QString& error)
{
    const QJsonValue model = root.value(QLatin1String("model"));
    // "model" may be left out; when present it must equal the profile's name.
    if (!model.isUndefined() && model.toString() != profile.name) {
        error = QStringLiteral("the JSON is for model \"%1\", not %2").arg(model.toVariant().toString(), profile.name);
        return std::nullopt;
    }
    const QJsonValue lines = root.value(QLatin1String("lines"));
    if (!lines.isArray()) {
        error = QStringLiteral("the JSON needs a list \"lines\"");
        return std::nullopt;
    }
    std::vector<ScriptLineInfo> out;
    int number = 0;
    // Lines are numbered from 1 in messages, and reading stops at the first bad line.
    for (const QJsonValue& value : lines.toArray()) {
        std::optional<ScriptLineInfo> line = ReadLine(value, ++number, profile, error);
        if (!line)
            return std::nullopt;
        out.push_back(std::move(*line));
    }
    return out;
}

// Sets the controls from the line and calls InsertAfter. The controls carry over from line to
// line, so motors a line does not list keep the previous line's settings.
bool ComposeLine(ScriptDocument& doc, ScriptControls& controls, const ScriptLineInfo& line)
{
    const ScriptEditorProfile& profile = doc.Profile();
    controls.instruction = line.instruction;
    controls.timeText = doc.TimeText(line.timeTenths);
    controls.waitEvent = static_cast<std::uint8_t>(line.waitEvent);
    for (const ScriptLedInfo& led : line.leds) {
        // A profile without LED styles takes only the brightness, and the style and features are
        // not used.
        if (!profile.ledStyles) {
            doc.SetLEDBrightness(led.led, static_cast<std::uint8_t>(led.brightness));
            continue;
        }
        // Features first, so the brightness a ramp fixes follows the new ones.
        std::array<bool, 4> checked{};
        // Only the low four feature bits become checkboxes.
        for (int k = 0; k < 4; ++k)
            checked[k] = led.features & (1 << k);
        doc.ApplyFeatures(led.led, checked, -1);
        doc.SetLEDStyle(led.led, static_cast<LedStyle>(led.style), static_cast<std::uint8_t>(led.brightness));
    }
    for (const ScriptMotorInfo& m : line.motors)
        controls.motors[m.motor - 1] = {static_cast<MotorDirection>(m.state), static_cast<std::uint8_t>(m.speed),
                                        m.sensor, static_cast<std::uint8_t>(m.action)};
    const ScriptEditOutcome outcome = doc.InsertAfter(controls);
    // When the document rewrites the time text, the controls keep the new text for the next line.
    if (outcome.timeText)
        controls.timeText = *outcome.timeText;
    return outcome.done;
}

std::optional<ScriptLinesClip> ClipFromJson(const QByteArray& text, const ScriptEditorProfile& profile, QString& error)
{
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(text, &parseError);
    if (json.isNull() || !json.isObject()) {
        // A parse failure is reported with Qt's text and its byte offset.
        error = json.isNull() ? QStringLiteral("%1 at offset %2").arg(parseError.errorString()).arg(parseError.offset)
                              : QStringLiteral("it is not a JSON object");
        return std::nullopt;
    }
    const std::optional<std::vector<ScriptLineInfo>> lines = LinesFromJson(json.object(), profile, error);
    if (!lines)
        return std::nullopt;
    // A scratch editor of the model makes the lines.
    const auto data = std::make_unique<ProgramData>();
    DroppedConsole console;
    CollectedScriptMessages messages;
    const std::unique_ptr<ScriptDocument> doc = CreateScriptDocument(profile, *data, console, messages);
    // The C locale makes the time text that TimeText formats, and InsertAfter reads back, the same
    // for every user locale.
    doc->SetLocale(QLocale::c());
    doc->ShowEditor(0xFFFF);
    // Clearing here drops messages from setting up the editor, so a failure reports only messages
    // from the lines added.
    messages.texts.clear();
    ScriptControls controls = doc->DefaultControls();
    for (std::size_t i = 0; i < lines->size(); ++i) {
        if (i > 0 && IsScriptEndCode((*lines)[i - 1].instruction)) {
            error = QStringLiteral("line %1 follows the end line %2; a script ends at its first end line")
                        .arg(i + 1)
                        .arg(i);
            return std::nullopt;
        }
        if (!ComposeLine(*doc, controls, (*lines)[i])) {
            error =
                QStringLiteral("line %1 cannot be added: %2").arg(i + 1).arg(messages.texts.join(QStringLiteral("; ")));
            return std::nullopt;
        }
    }
    // Rows are numbered from 1 and cover every line the scratch document holds.
    std::vector<int> rows(static_cast<std::size_t>(doc->TotalLines()));
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = static_cast<int>(i) + 1;
    return doc->CopyLines(rows);
}

QString ClipJson(const ScriptLinesClip& clip, const QString& model)
{
    QString text;
    QTextStream out(&text);
    WriteScriptJson(out, model, clip.lines);
    // The flush moves the stream's buffered text into the string before it is returned.
    out.flush();
    return text;
}

}  // namespace qz
