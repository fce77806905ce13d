/*
 * Builds the led, motor, settings, autostart and status-led board commands, which drive a
 * connected board through the same PanelLeds, PanelMotors and StoredSettings objects the panels
 * use, wired to a view that draws nothing. Each command's check validates its words and flags.
 * When --simulate or --usb already names a model, led and motor also check against that model's
 * panel profile, while settings and autostart only check --motors. Run checks again against the
 * connected model, wraps the panel calls in a request operation, runs it through
 * RunBoardOperation, and reports a JSON object plus a human line through CommandOutput.
 */
#include "cli/PanelCommands.h"

#include "cli/BoardCommand.h"
#include "cli/CommandFiles.h"

#include "core/panels/PanelLeds.h"
#include "core/panels/PanelMotors.h"
#include "core/panels/PanelProfile.h"
#include "core/panels/PanelView.h"
#include "core/panels/SessionPanelPorts.h"
#include "core/panels/SettingsRequestOperation.h"
#include "core/panels/StoredSettings.h"
#include "core/scripts/ScriptRequestOperation.h"
#include "sim/SimModels.h"

#include "core/link/CommandCodes.h"

#include <QJsonArray>

#include <map>

namespace qz::cli {

namespace {

// The panel parts report latches and LED states to a view; the command line shows nothing, so both
// calls do nothing.
class NoPanelView : public PanelView {
public:
    void ShowMotorLatched(int, bool) override {}
    void ShowLED(int, int, int, const QString&) override {}
};

// The feature names the check list shows, and shorter ones for typing.
struct FeatureName {
    const char* shown;
    const char* word;
    std::uint16_t bit;
};
// Each bit is set in an LED's feature word when requested; ReadLedRequest allows it only where the
// style's default set has the same bit shifted up by 8.
constexpr std::array<FeatureName, 4> kFeatures = {{{"Always ON", "always", FEATURE_ALWAYS_ON},
                                                   {"Repeat ON", "repeat", FEATURE_REPEAT},
                                                   {"Sawtooth", "sawtooth", FEATURE_SAWTOOTH},
                                                   {"Triangle", "triangle", FEATURE_TRIANGLE}}};

// Matches either name without regard to case, so "REPEAT" and "repeat on" both give
// FEATURE_REPEAT; any other text gives nullopt.
std::optional<std::uint16_t> FeatureBit(const QString& text)
{
    for (const FeatureName& f : kFeatures) {
        if (text.compare(QLatin1String(f.shown), Qt::CaseInsensitive) == 0 ||
            text.compare(QLatin1String(f.word), Qt::CaseInsensitive) == 0)
            return f.bit;
    }
    return std::nullopt;
}

// Names come out in table order, whatever order the bits were set in; bits that are not in the
// table are not listed.
QStringList ShownFeatures(std::uint16_t word)
{
    QStringList names;
    for (const FeatureName& f : kFeatures) {
        if ((word & f.bit) != 0)
            names << QLatin1String(f.shown);
    }
    return names;
}

// The panel's parts for the connected model.
struct PanelParts {
    // Members are built in declaration order, so profile, ports and view exist before leds and
    // motors receive them; Init() runs once both are built.
    explicit PanelParts(BoardHost& host)
        : profile(PanelProfileFor(host.Model()))
        , ports(host.session())
        , leds(profile, host.session().data, ports, view)
        , motors(profile, host.session().data, ports, view)
    {
        leds.Init();
        motors.Init();
    }
    const PanelProfile& profile;
    SessionPanelPorts ports;
    NoPanelView view;
    PanelLeds leds;
    PanelMotors motors;
};

// A single request the board does not answer: sent, or failed saying why.
int SendRequest(BoardHost& host, CommandOutput& out, const QString& name, std::function<bool()> send,
                const QJsonObject& result, const QString& human)
{
    // The send callable runs inside the operation. A failing exit code is passed up unchanged; on
    // success the model fields are added to a copy of the result.
    SettingsRequestOperation op(name, host.Context(), std::move(send));
    if (const int code = RunBoardOperation(op, out); code != EXIT_OK)
        return code;
    QJsonObject r = result;
    r.insert(QStringLiteral("model"), ModelId(host.Model()));
    r.insert(QStringLiteral("model_name"), ModelName(host.Model()));
    return out.Done(r, human);
}

const char* MotorStateName(std::uint8_t state)
{
    static const char* const names[] = {"off", "forward", "reverse", "brake", "gpio"};
    // A state past the end of the table, such as 7, prints as "unknown" instead of indexing out of
    // bounds.
    return state < std::size(names) ? names[state] : "unknown";
}

// What a retrieval brought, one entry per LED or motor (a later report of
// the same one wins), in their order. A motor report carries the motor's
// record as the motor command does: state, speed (0-255), sensor.
int PrintRetrieved(BoardHost& host, CommandOutput& out, const PanelProfile& profile, bool leds,
                   const std::vector<ReplyFlags::SettingsReport>& reports, QJsonObject r)
{
    // Only reports of the requested kind count. The key is index + 1, so numbering starts at 1;
    // the map sorts by number and keeps the last report for each. For example, reports with
    // indexes 0, 2 and 0 give entries 1 and 3, and entry 1 comes from the third report.
    const std::uint8_t code = leds ? REPLY_LED_REPORT : REPLY_MOTOR_REPORT;
    std::map<int, ReplyFlags::SettingsReport> latest;
    for (const ReplyFlags::SettingsReport& report : reports) {
        if (report.code == code)
            latest[report.index + 1] = report;
    }
    QJsonArray items;
    QStringList lines;
    for (const auto& [n, report] : latest) {
        if (leds) {
            // An LED report carries brightness PWM, style and feature word in bytes 0 to 2. A
            // style outside the profile's labels prints as "style N".
            const std::uint8_t style = report.bytes[1];
            const QString styleName = profile.styleLabels.value(style, QStringLiteral("style %1").arg(style));
            const QStringList features = ShownFeatures(report.bytes[2]);
            const int brightness = PWMToPercent(report.bytes[0]);
            items.append(QJsonObject{{QStringLiteral("led"), n},
                                     {QStringLiteral("style"), styleName},
                                     {QStringLiteral("brightness"), brightness},
                                     {QStringLiteral("features"), QJsonArray::fromStringList(features)}});
            lines << QStringLiteral("LED %1: %2, %3%, features %4")
                         .arg(n)
                         .arg(styleName)
                         .arg(brightness)
                         .arg(features.isEmpty() ? QStringLiteral("none") : features.join(QStringLiteral(", ")));
        } else {
            // A motor report carries state, speed PWM and sensor in bytes 0 to 2; any nonzero
            // sensor byte reads as true.
            const QString state = QLatin1String(MotorStateName(report.bytes[0]));
            const int speed = PWMToPercent(report.bytes[1]);
            items.append(QJsonObject{{QStringLiteral("motor"), n},
                                     {QStringLiteral("state"), state},
                                     {QStringLiteral("speed"), speed},
                                     {QStringLiteral("sensor"), report.bytes[2] != 0}});
            lines << QStringLiteral("Motor %1: %2 at %3%").arg(n).arg(state).arg(speed);
        }
    }
    r.insert(QStringLiteral("model"), ModelId(host.Model()));
    r.insert(QStringLiteral("model_name"), ModelName(host.Model()));
    // Counts every report received, including those of the other kind and repeats, so it can be
    // larger than the number of entries listed.
    r.insert(QStringLiteral("reports"), static_cast<int>(reports.size()));
    r.insert(leds ? QStringLiteral("leds") : QStringLiteral("motors"), items);
    return out.Done(r, lines.join(QLatin1Char('\n')));
}

// Fails with a usage error only when motors are needed and the connected model's profile shows
// none; otherwise returns EXIT_OK.
int Model(BoardHost& host, CommandOutput& out, bool needMotors)
{
    if (needMotors && PanelProfileFor(host.Model()).motorCount == 0)
        return out.Fail(EXIT_USAGE, QStringLiteral("The %1 has no motors.").arg(ModelName(host.Model())));
    return EXIT_OK;
}

// Only the exact lowercase words match, so "On" is rejected; on failure *on is left as it was.
bool OnOff(const QString& word, bool* on)
{
    if (word == QLatin1String("on") || word == QLatin1String("off")) {
        *on = word == QLatin1String("on");
        return true;
    }
    return false;
}

// The model the selection names before any board is looked for: a
// simulated model, or the model of a USB slot (slot = fixture type).
std::optional<FixtureType> SelectedModel(CommandLine& line)
{
    // --simulate is looked at first; --usb is used only when --simulate is absent.
    if (line.Has(QStringLiteral("simulate")))
        return SimModelFromName(line.Get(QStringLiteral("simulate")));
    bool ok = false;
    // A slot number from 1 to MAX_HID_SLOTS is cast straight to the fixture type. Text that is not
    // a number, or a slot out of range, gives nullopt, and the model is then known only once a
    // board is connected.
    const int slot = line.Get(QStringLiteral("usb")).toInt(&ok);
    if (line.Has(QStringLiteral("usb")) && ok && slot >= 1 && slot <= MAX_HID_SLOTS)
        return static_cast<FixtureType>(slot);
    return std::nullopt;
}

// A motor the model's panel shows; empty when it has one.
QString MotorProblem(FixtureType model, CommandLine& line)
{
    const PanelProfile& profile = PanelProfileFor(model);
    if (profile.motorCount == 0)
        return QStringLiteral("The %1 has no motors").arg(ModelName(model));
    bool ok = false;
    // Callers come here only after check has required exactly one positional word, so first() has
    // something to return.
    const int n = line.Positional().first().toInt(&ok);
    if (!ok || !profile.HasMotor(n))
        return QStringLiteral("The %1 has no motor \"%2\" (motors 1 to %3)")
            .arg(ModelName(model), Printable(line.Positional().first()))
            .arg(profile.motorCount);
    return {};
}

// --motors for a model the selection names, which has none.
QString MotorsProblem(CommandLine& line)
{
    // Complains only when --motors is given and the model is already known; otherwise the motor
    // check waits for Model() in run.
    const std::optional<FixtureType> model = SelectedModel(line);
    if (line.Has(QStringLiteral("motors")) && model && PanelProfileFor(*model).motorCount == 0)
        return QStringLiteral("The %1 has no motors").arg(ModelName(*model));
    return {};
}

// What `led` asks of the model's panel, checked as the panel allows it: an
// LED it shows, a style its list offers for that LED (LED 10: OFF and
// Steady), features its feature field allows for the style (none where the
// field is disabled).
struct LedRequest {
    // A 1-based LED number, as the panel shows it.
    int led = 0;
    // An index into the profile's style labels; it defaults to Steady.
    int style = 0;
    // Requested feature bits OR-ed onto the style's default set.
    std::uint16_t features = 0;
    // Brightness in percent; 100 when not given or when the board fixes it.
    int percent = 100;
};

std::optional<LedRequest> ReadLedRequest(FixtureType model, CommandLine& line, QString* problem)
{
    const PanelProfile& profile = PanelProfileFor(model);
    const QString name = ModelName(model);
    LedRequest r;
    bool ok = false;
    r.led = line.Positional().first().toInt(&ok);
    // info stays null when the word is not a number or when the profile shows no such LED.
    const PanelLedInfo* info = ok && profile.HasLED(r.led) ? profile.Led(r.led) : nullptr;
    if (info == nullptr) {
        *problem = QStringLiteral("The %1 has no LED \"%2\" (LEDs 1 to %3)")
                       .arg(name, line.Positional().first())
                       .arg(profile.leds.size());
        return std::nullopt;
    }
    // Only the first styleItems labels are offered for this LED, and a style's number is its
    // position in that list, so an LED with fewer items cannot take the later styles.
    const QStringList offered = profile.styleLabels.mid(0, info->styleItems);
    r.style = static_cast<int>(LedStyle::Steady);
    if (line.Has(QStringLiteral("style"))) {
        const QString wanted = line.Get(QStringLiteral("style"));
        // -1 marks no match yet; empty labels are skipped, so a blank slot never matches.
        r.style = -1;
        for (qsizetype i = 0; r.style < 0 && i < offered.size(); ++i) {
            if (!offered[i].isEmpty() && offered[i].compare(wanted, Qt::CaseInsensitive) == 0)
                r.style = static_cast<int>(i);
        }
        if (r.style < 0) {
            *problem = QStringLiteral("LED %1 of the %2 has no style \"%3\" (it offers %4)")
                           .arg(r.led)
                           .arg(name, Printable(wanted), offered.join(QStringLiteral(", ")));
            return std::nullopt;
        }
    }
    // The default set for the style carries the allowed features shifted up by 8; each requested
    // feature is checked against that and then set in the low bits.
    r.features = DefaultFeatureSet(static_cast<LedStyle>(r.style));
    QStringList given;
    // Values may be repeated and comma-separated: `--features "Always ON,repeat" --features
    // triangle` gives three names, and empty pieces are dropped.
    for (const QString& v : line.Values(QStringLiteral("features")))
        given << v.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& raw : given) {
        const QString f = raw.trimmed();
        // "none" adds nothing; given together with other names, the others still apply.
        if (f.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
            continue;
        const std::optional<std::uint16_t> bit = FeatureBit(f);
        if (!bit) {
            *problem =
                QStringLiteral("unknown feature \"%1\" (Always ON, Repeat ON, Sawtooth, Triangle)").arg(Printable(f));
            return std::nullopt;
        }
        // An unknown name is reported before the LED's limit, so a typo on a limited LED is
        // reported as a typo.
        if (info->limited) {
            *problem = QStringLiteral("LED %1 of the %2 takes no features").arg(r.led).arg(name);
            return std::nullopt;
        }
        if ((r.features & (*bit << 8)) == 0) {
            *problem = QStringLiteral("The style %1 does not allow %2").arg(offered.value(r.style), f);
            return std::nullopt;
        }
        r.features |= *bit;
    }
    // check has already held --brightness to 0-100, so toInt() reads a valid number here.
    r.percent = line.Has(QStringLiteral("brightness")) ? line.Get(QStringLiteral("brightness")).toInt() : 100;
    if (!profile.brightnessSpinners || info->limited)
        r.percent = 100;  // the board fixes it; the panel shows no spinner
    return r;
}

}  // namespace

// Builds the led command: check validates early where the model is known, and run sends the
// request through the panel's LED calls.
CliCommand LedCommand()
{
    BoardCommandDefinition definition;
    definition.name = QStringLiteral("led");
    definition.usage = QStringLiteral("led N [--style S] [--brightness P] [--features F...] [BOARD] [--json]");
    definition.summary = QStringLiteral("set LED N's style, brightness (percent) and features, as its panel does");
    definition.options = [](CommandLine& line) {
        line.Value(QStringLiteral("style"), QStringLiteral("S"),
                   QStringLiteral("a style as the panel lists it (OFF, Steady, Burst1, Cycle1, Pulse1, Burst2, "
                                  "Cycle2, Pulse2, RGBW; Burst, Cycle, Pulse on the Quarn Controller I)"));
        line.Value(QStringLiteral("brightness"), QStringLiteral("P"), QStringLiteral("brightness in percent, 0-100"));
        line.Value(QStringLiteral("features"), QStringLiteral("F"),
                   QStringLiteral("features, comma-separated or repeated: \"Always ON\", \"Repeat ON\", Sawtooth, "
                                  "Triangle (or always, repeat, sawtooth, triangle; none for none)"));
    };
    definition.check = [](CommandLine& line) -> QString {
        if (line.Positional().size() != 1)
            return QStringLiteral("say which LED: led N");
        // The brightness range is checked whatever the model, before the panel checks.
        if (line.Has(QStringLiteral("brightness")) && !line.Number(QStringLiteral("brightness"), 0, 100))
            return line.Problem();
        // With the model known from the selection, its panel's choices are
        // checked before any board is looked for; else once it is connected.
        if (const std::optional<FixtureType> model = SelectedModel(line)) {
            QString problem;
            // Only the problem text matters here; it stays empty when the request is acceptable.
            ReadLedRequest(*model, line, &problem);
            return problem;
        }
        return {};
    };
    definition.run = [](BoardHost& host, CommandLine& line, CommandOutput& out) {
        // The request is read again against the connected model, since check could only do so when
        // the selection already named one.
        PanelParts panel(host);
        QString problem;
        const std::optional<LedRequest> request = ReadLedRequest(host.Model(), line, &problem);
        if (!request)
            return out.Usage(problem);
        const int n = request->led;
        const int style = request->style;
        const auto ledStyle = static_cast<LedStyle>(style);
        const std::uint16_t word = request->features;
        const int percent = request->percent;
        const auto model = host.Model();
        bool sent = true;
        const QString name = QStringLiteral("LED %1").arg(n);
        // Calls the LED panel in the same order the panel does: focus the LED, set its style, set
        // its feature set, then send its state. The result is true only while the session still
        // holds the model captured before sending.
        SettingsRequestOperation op(name, host.Context(), [&] {
            panel.leds.FocusLed(static_cast<std::uint8_t>(n));
            panel.leds.SetLedStyles(ledStyle);
            panel.leds.SetLedFeatureSet(word);
            panel.leds.UpdateLedStates(static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(percent), word,
                                       ledStyle);
            return sent && host.session().status.Fixture() == model;
        });
        if (const int code = RunBoardOperation(op, out); code != EXIT_OK)
            return code;
        // The reply reports brightness and features as the session data holds them after the send,
        // not the values requested.
        const LedState& led = host.session().data.LEDDataArray[n];
        const QJsonObject r{{QStringLiteral("model"), ModelId(model)},
                            {QStringLiteral("model_name"), ModelName(model)},
                            {QStringLiteral("led"), n},
                            {QStringLiteral("style"), panel.profile.styleLabels.value(style)},
                            {QStringLiteral("brightness"), led.brightness},
                            {QStringLiteral("features"), QJsonArray::fromStringList(ShownFeatures(led.features))}};
        const QString features = ShownFeatures(led.features).join(QStringLiteral(", "));
        return out.Done(r, QStringLiteral("LED %1: %2, %3%, features %4")
                               .arg(n)
                               .arg(panel.profile.styleLabels.value(style))
                               .arg(led.brightness)
                               .arg(features.isEmpty() ? QStringLiteral("none") : features));
    };
    return MakeBoardCommand(std::move(definition));
}

// Builds the motor command: exactly one of --on, --off, --forward or --reverse, with an optional
// speed.
CliCommand MotorCommand()
{
    BoardCommandDefinition definition;
    definition.name = QStringLiteral("motor");
    definition.usage = QStringLiteral("motor N --on|--off|--forward|--reverse [--speed P] [BOARD] [--json]");
    definition.summary = QStringLiteral("switch motor N on (in its last direction) or off, or run it forward or in "
                                        "reverse, at a speed in percent");
    definition.options = [](CommandLine& line) {
        line.Flag(QStringLiteral("on"), QStringLiteral("run in the direction it last ran (forward at first)"));
        line.Flag(QStringLiteral("off"), QStringLiteral("stop"));
        line.Flag(QStringLiteral("forward"), QStringLiteral("run forward"));
        line.Flag(QStringLiteral("reverse"), QStringLiteral("run in reverse"));
        line.Value(QStringLiteral("speed"), QStringLiteral("P"), QStringLiteral("speed in percent, 0-100 (100)"));
    };
    definition.check = [](CommandLine& line) -> QString {
        if (line.Positional().size() != 1)
            return QStringLiteral("say which motor: motor N");
        int actions = 0;
        // Each action flag counts once, so both none and two of them are rejected.
        for (const char* a : {"on", "off", "forward", "reverse"})
            actions += line.Has(QLatin1String(a)) ? 1 : 0;
        if (actions != 1)
            return QStringLiteral("say one of --on, --off, --forward, --reverse");
        if (line.Has(QStringLiteral("speed")) && !line.Number(QStringLiteral("speed"), 0, 100))
            return line.Problem();
        if (const std::optional<FixtureType> model = SelectedModel(line))
            return MotorProblem(*model, line);
        return {};
    };
    definition.run = [](BoardHost& host, CommandLine& line, CommandOutput& out) {
        // Checks the motor number against the connected model; check could do this only when the
        // selection named the model.
        if (const QString problem = MotorProblem(host.Model(), line); !problem.isEmpty())
            return out.Usage(problem);
        PanelParts panel(host);
        // MotorProblem has accepted this word as a number, so toInt() cannot fail here.
        const int n = line.Positional().first().toInt();
        const int speed = line.Has(QStringLiteral("speed")) ? line.Get(QStringLiteral("speed")).toInt() : 100;
        MotorDirection state = MotorDirection::Forward;
        QString word = QStringLiteral("forward");
        if (line.Has(QStringLiteral("off"))) {
            state = MotorDirection::Off;
            word = QStringLiteral("off");
        } else if (line.Has(QStringLiteral("reverse"))) {
            state = MotorDirection::Reverse;
            word = QStringLiteral("reverse");
        } else if (line.Has(QStringLiteral("on"))) {
            // A fresh run knows no earlier direction: forward, as the panel starts.
            state = host.session().data.MotorDataArray[n].previousDirection == MotorDirection::Reverse
                        ? MotorDirection::Reverse
                        : MotorDirection::Forward;
            word = state == MotorDirection::Reverse ? QStringLiteral("reverse") : QStringLiteral("forward");
        }
        // Stopping always sends 0, whatever --speed says.
        const int pwm = state == MotorDirection::Off ? 0 : speed;
        const auto model = host.Model();
        // " at P%" is added unless the motor is stopped: `--forward --speed 40` gives "Motor 2:
        // forward at 40%", and `--off` gives "Motor 2: off".
        const QString human =
            QStringLiteral("Motor %1: %2%3")
                .arg(n)
                .arg(word)
                .arg(pwm > 0 || state != MotorDirection::Off ? QStringLiteral(" at %1%").arg(pwm) : QString());
        return SendRequest(
            host, out, QStringLiteral("Motor %1").arg(n),
            [&] {
                // When stopping, Forward is passed as the last argument; otherwise the new
                // direction is passed.
                panel.motors.UpdateMotorStates(static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(pwm), state,
                                               state == MotorDirection::Off ? MotorDirection::Forward : state);
                return host.session().status.Fixture() == model;
            },
            QJsonObject{{QStringLiteral("motor"), n}, {QStringLiteral("state"), word}, {QStringLiteral("speed"), pwm}},
            human);
    };
    return MakeBoardCommand(std::move(definition));
}

// Builds the settings command: store, retrieve or reset for the LEDs or the motors.
CliCommand SettingsCommand()
{
    BoardCommandDefinition definition;
    definition.name = QStringLiteral("settings");
    definition.usage = QStringLiteral("settings store|retrieve|reset --leds|--motors [BOARD] [--json]");
    definition.summary = QStringLiteral("have the board store or report back its LED or motor settings; reset sends "
                                        "the defaults (LEDs off, motors stopped)");
    definition.options = [](CommandLine& line) {
        line.Flag(QStringLiteral("leds"), QStringLiteral("the LED settings"));
        line.Flag(QStringLiteral("motors"), QStringLiteral("the motor settings"));
    };
    definition.check = [](CommandLine& line) -> QString {
        const QStringList words = line.Positional();
        // Exactly one word, and it must be one of the three actions.
        if (words.size() != 1 || !QStringList{"store", "retrieve", "reset"}.contains(words.first()))
            return QStringLiteral("say store, retrieve or reset");
        // Equal means both flags or neither, and each is rejected.
        if (line.Has(QStringLiteral("leds")) == line.Has(QStringLiteral("motors")))
            return QStringLiteral("say --leds or --motors");
        return MotorsProblem(line);
    };
    definition.run = [](BoardHost& host, CommandLine& line, CommandOutput& out) {
        const bool leds = line.Has(QStringLiteral("leds"));
        // Only the motor settings require a model with motors.
        if (const int code = Model(host, out, !leds); code != EXIT_OK)
            return code;
        const QString action = line.Positional().first();
        PanelParts panel(host);
        StoredSettings stored(host.Model(), panel.ports);
        const QString what = leds ? QStringLiteral("LEDs") : QStringLiteral("Motors");
        const QJsonObject r{{QStringLiteral("action"), action}, {QStringLiteral("settings"), what.toLower()}};
        // Store and reset send a single request the board does not answer; retrieve collects the
        // reports the board sends back.
        if (action == QLatin1String("store"))
            return SendRequest(
                host, out, QStringLiteral("Store %1").arg(what),
                [&] { return leds ? stored.StoreLEDs() : stored.StoreMotors(); }, r,
                QStringLiteral("%1 settings stored in the board").arg(what));
        if (action == QLatin1String("reset")) {
            const auto model = host.Model();
            return SendRequest(
                host, out, QStringLiteral("Reset %1").arg(what),
                [&] {
                    if (leds)
                        panel.leds.ResetLEDs();
                    else
                        panel.motors.SetMotors();  // every motor stopped, as a fresh panel holds them
                    return host.session().status.Fixture() == model;
                },
                r, QStringLiteral("%1 reset").arg(what));
        }
        // However many reports the board sends: the first within the reply
        // bound, the others each within a short quiet period.
        SettingsRequestOperation op(QStringLiteral("Retrieve %1").arg(what), host.Context(),
                                    [&] { return leds ? stored.RetrieveLEDs() : stored.RetrieveMotors(); });
        // The same bounds apply whether LEDs or motors are retrieved.
        op.CollectReports({host.Options().replyTimeout, host.Options().settingsQuiet, LED_ARRAY_TOP});
        if (const int code = RunBoardOperation(op, out); code != EXIT_OK)
            return code;
        return PrintRetrieved(host, out, panel.profile, leds, op.ReportsReceived(), r);
    };
    return MakeBoardCommand(std::move(definition));
}

// Builds the autostart command: on or off for the stored LEDs, motors or script.
CliCommand AutostartCommand()
{
    BoardCommandDefinition definition;
    definition.name = QStringLiteral("autostart");
    definition.usage = QStringLiteral("autostart --leds|--motors|--script on|off [BOARD] [--json]");
    definition.summary = QStringLiteral("whether the board starts its stored LED or motor settings, or its script, "
                                        "when it is powered");
    definition.options = [](CommandLine& line) {
        line.Flag(QStringLiteral("leds"), QStringLiteral("the stored LED settings"));
        line.Flag(QStringLiteral("motors"), QStringLiteral("the stored motor settings"));
        line.Flag(QStringLiteral("script"), QStringLiteral("the stored script"));
    };
    definition.check = [](CommandLine& line) -> QString {
        bool on = false;
        if (line.Positional().size() != 1 || !OnOff(line.Positional().first(), &on))
            return QStringLiteral("say on or off");
        // Exactly one of the three flags counts as a choice.
        const int n = int(line.Has(QStringLiteral("leds"))) + int(line.Has(QStringLiteral("motors"))) +
                      int(line.Has(QStringLiteral("script")));
        if (n != 1)
            return QStringLiteral("say one of --leds, --motors, --script");
        return MotorsProblem(line);
    };
    definition.run = [](BoardHost& host, CommandLine& line, CommandOutput& out) {
        bool on = false;
        // check has already accepted the word, so the result is not looked at again.
        OnOff(line.Positional().first(), &on);
        const QString what = line.Has(QStringLiteral("leds"))     ? QStringLiteral("leds")
                             : line.Has(QStringLiteral("motors")) ? QStringLiteral("motors")
                                                                  : QStringLiteral("script");
        if (const int code = Model(host, out, what == QLatin1String("motors")); code != EXIT_OK)
            return code;
        const QJsonObject r{{QStringLiteral("model"), ModelId(host.Model())},
                            {QStringLiteral("model_name"), ModelName(host.Model())},
                            {QStringLiteral("autostart"), what},
                            {QStringLiteral("on"), on}};
        const QString human = QStringLiteral("Auto start of the %1 %2").arg(what, on ? "on" : "off");
        // The script's autostart goes through a script request, not the panel parts, so no
        // PanelParts are built for it.
        if (what == QLatin1String("script")) {
            ScriptRequestOperation op(host.Context(), ScriptRequest::AutoStart, on);
            if (const int code = RunBoardOperation(op, out); code != EXIT_OK)
                return code;
            return out.Done(r, human);
        }
        PanelParts panel(host);
        StoredSettings stored(host.Model(), panel.ports);
        return SendRequest(
            host, out, QStringLiteral("Auto Start"),
            [&] { return what == QLatin1String("leds") ? stored.LEDsAutoStart(on) : stored.MotorAutoStart(on); }, r,
            human);
    };
    return MakeBoardCommand(std::move(definition));
}

// Builds the status-led command, which takes only on or off and is checked against no model.
CliCommand StatusLedCommand()
{
    BoardCommandDefinition definition;
    definition.name = QStringLiteral("status-led");
    definition.usage = QStringLiteral("status-led on|off [BOARD] [--json]");
    definition.summary = QStringLiteral("switch the board's status LED on or off");
    definition.check = [](CommandLine& line) -> QString {
        bool on = false;
        if (line.Positional().size() != 1 || !OnOff(line.Positional().first(), &on))
            return QStringLiteral("say on or off");
        return {};
    };
    definition.run = [](BoardHost& host, CommandLine& line, CommandOutput& out) {
        bool on = false;
        // check has already accepted on or off, so this only reads the value.
        OnOff(line.Positional().first(), &on);
        PanelParts panel(host);
        StoredSettings stored(host.Model(), panel.ports);
        return SendRequest(
            host, out, QStringLiteral("Status LED"), [&] { return stored.StatusLED(on); },
            QJsonObject{{QStringLiteral("status_led"), on}}, QStringLiteral("Status LED %1").arg(on ? "on" : "off"));
    };
    return MakeBoardCommand(std::move(definition));
}

}  // namespace qz::cli
