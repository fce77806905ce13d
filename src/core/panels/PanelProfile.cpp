/*
 * Builds the per-model panel profiles that the panel logic reads. Once, on first use, MakeProfiles
 * makes one profile per ModelTraits row. It copies the row's type, panel class and motor count,
 * then runs the kPanels filler whose class name matches. Each filler lays out the LED groups and
 * sets the style labels, the behaviour flags and the menus from small entry builders.
 * PanelProfileFor returns the profile for a model. If no profile matches, it returns the one for
 * kFallbackPanel. The lookup methods are linear scans that return pointers into the static table.
 */
#include "core/panels/PanelProfile.h"

#include "core/models/ModelTraits.h"

#include <array>
#include <string_view>
#include <utility>

#include <QCoreApplication>

namespace qz {

namespace {

constexpr int LED_GROUP_PITCH = 106;  // LED groups stand 106 pixels apart in a row
constexpr std::uint8_t LIMITED_LED = FIXED_BRIGHTNESS_LED;

QString MarkOf(int number)
{
    // LEDs 1–10 are marked with their number; 11 becomes "A" and 15 becomes "E".
    if (number <= 10)
        return QString::number(number);
    return QString(QChar(u'A' + (number - 11)));
}

QStringList Labels(const auto& labels)
{
    QStringList out;
    // Labels are translated in the "qz::LedScriptInfo" context, not the panel's.
    for (const char* label : labels)
        out << QCoreApplication::translate("qz::LedScriptInfo", label);
    return out;
}

// LEDs `first` to `last` in one row starting at (left, top).
void AddRow(PanelProfile& p, int first, int last, int left, int top, int styleItems, bool featureList,
            int pitch = LED_GROUP_PITCH)
{
    for (int n = first; n <= last; ++n) {
        PanelLedInfo led;
        led.number = static_cast<std::uint8_t>(n);
        led.mark = MarkOf(n);
        // For example, in the row for LEDs 6–10 at left 8, LED 8 sits at x = 8 + 106 × 2 = 220.
        led.group = QPoint(left + pitch * (n - first), top);
        led.styleItems = styleItems;
        led.featureList = featureList;
        p.leds.push_back(led);
    }
}

// LED 10 offers "OFF" and "Steady" only; its brightness is fixed.
void LimitLED10(PanelProfile& p, bool labelsToo)
{
    for (PanelLedInfo& led : p.leds) {
        // This does nothing on panels without an LED 10, such as QuarnOne (LEDs 1–4) and GlenkTwo
        // (LEDs 1–6).
        if (led.number == LIMITED_LED) {
            led.styleItems = 2;
            led.limited = true;
            led.featureList = false;
            led.labelsDisabled = labelsToo;
        }
    }
}

PanelMenuEntry Item(PanelMenuItem item, const char* caption, const char* objectName)
{
    PanelMenuEntry e;
    e.item = item;
    e.caption = QCoreApplication::translate("qz::PanelProfile", caption);
    e.objectName = QString::fromLatin1(objectName);
    // Only the two auto-start items and the status LED get a check mark.
    e.checkable = item == PanelMenuItem::LEDsAutoStart || item == PanelMenuItem::MotorAutoStart ||
                  item == PanelMenuItem::StatusLED;
    return e;
}

PanelMenuEntry Separator()
{
    // A default entry stands for a separator.
    return {};
}

PanelMenuEntry Disabled(PanelMenuEntry e)
{
    // RunMenuItem refuses both disabled and Dead entries. They differ only in the enabled and
    // operative fields the window reads.
    e.enabled = false;
    return e;
}

PanelMenuEntry Dead(PanelMenuEntry e)
{
    e.operative = false;
    return e;
}

PanelMenu Menu(const char* title, const char* objectName, std::vector<PanelMenuEntry> entries)
{
    // The menu itself carries the Inert item.
    return {QCoreApplication::translate("qz::PanelProfile", title), QString::fromLatin1(objectName),
            PanelMenuItem::Inert, std::move(entries)};
}

PanelMenu ScriptMenu()
{
    // The Script and Help menus carry their own items and no entries. RunMenuItem returns false
    // for both.
    return {QCoreApplication::translate("qz::PanelProfile", "Script"),
            QStringLiteral("menuScript"),
            PanelMenuItem::Script,
            {}};
}

PanelMenu HelpMenu()
{
    return {
        QCoreApplication::translate("qz::PanelProfile", "Help"), QStringLiteral("menuHelp"), PanelMenuItem::Help, {}};
}

// "LEDs" or "Motors" of the second and third panels: Set, Reset, Store and
// Retrieve for `noun`, then the auto-start check item captioned `autoStart`.
PanelMenu FullMenu(const char* noun, const std::array<PanelMenuItem, 5>& items, const char* autoStart)
{
    const QString n = QString::fromLatin1(noun);
    std::vector<PanelMenuEntry> entries;
    const std::array<const char*, 4> verbs = {"Set", "Reset", "Store", "Retrieve"};
    // For example, i = 2 with noun "Motors" gives the caption "Store Motors" and the objectName
    // "menuMotors_StoreMotors".
    for (std::size_t i = 0; i < verbs.size(); ++i) {
        const QString verb = QString::fromLatin1(verbs[i]);
        // "Set LEDs" … "Retrieve Motors": each is marked for translation
        // where the first panel's menus name it.
        PanelMenuEntry e = Item(items[i], qPrintable(verb + QLatin1Char(' ') + n), "");
        e.objectName = QStringLiteral("menu%1_%2%1").arg(n, verb);
        entries.push_back(e);
    }
    entries.push_back(Separator());
    // The auto-start item gets the objectName "menuLEDs_AutoStart" or "menuMotors_AutoStart".
    entries.push_back(Item(items[4], autoStart, ""));
    entries.back().objectName = QStringLiteral("menu%1_AutoStart").arg(n);
    return {QCoreApplication::translate("qz::PanelProfile", noun), QStringLiteral("menu") + n, PanelMenuItem::Inert,
            std::move(entries)};
}

// "LEDs" of the LED-only panels.
PanelMenu ShortLedMenu(const char* setCaption)
{
    // This menu has no Reset item; each panel supplies its own caption for Set.
    return Menu(
        QT_TRANSLATE_NOOP("qz::PanelProfile", "LEDs"), "menuLEDs",
        {Item(PanelMenuItem::SetLEDs, setCaption, "menuLEDs_SetLEDs"),
         Item(PanelMenuItem::StoreLEDs, QT_TRANSLATE_NOOP("qz::PanelProfile", "Store LEDs"), "menuLEDs_StoreLEDs"),
         Item(PanelMenuItem::RetrieveLEDs, QT_TRANSLATE_NOOP("qz::PanelProfile", "Retrieve LEDs"),
              "menuLEDs_RetrieveLEDs"),
         Item(PanelMenuItem::LEDsAutoStart, QT_TRANSLATE_NOOP("qz::PanelProfile", "Auto Start"),
              "menuLEDs_AutoStart")});
}

std::vector<PanelMenuEntry> TimeOptions()
{
    // The list ends with a separator, so QuarnThree's extra items come after it.
    return {
        Item(PanelMenuItem::StatusLED, QT_TRANSLATE_NOOP("qz::PanelProfile", "Status LED"), "menuOptions_StatusLED"),
        Separator(),
        Item(PanelMenuItem::SetTime, QT_TRANSLATE_NOOP("qz::PanelProfile", "Set Time"), "menuOptions_SetTime"),
        Item(PanelMenuItem::GetTime, QT_TRANSLATE_NOOP("qz::PanelProfile", "Get Time"), "menuOptions_GetTime"),
        Separator()};
}

PanelMenu StatusLedOnly()
{
    return Menu(
        QT_TRANSLATE_NOOP("qz::PanelProfile", "Options"), "menuOptions",
        {Item(PanelMenuItem::StatusLED, QT_TRANSLATE_NOOP("qz::PanelProfile", "Status LED"), "menuOptions_StatusLED")});
}

void QuarnOne(PanelProfile& p)
{
    p.speedSpinners = false;
    p.underscoreMotorNames = true;
    // Four LEDs sit in one row at y 134, spaced 122 apart, with no feature lists and the QZ1 style
    // labels.
    AddRow(p, 1, 4, 8, 134, static_cast<int>(LED_STYLE_LABELS_QZ1.size()), false, 122);
    p.styleLabels = Labels(LED_STYLE_LABELS_QZ1);
    p.brightnessSpinners = false;
    // fullPower makes both LED and motor commands send a PWM byte of 255.
    p.fullPower = true;
    p.displayOnUpdate = false;
    p.deviceLedFeature = NumberFormat::Hex4;
    p.refreshedByReports = true;
    p.motorGroupOrigin = QPoint(8, 8);
    p.motorGroupPitch = 122;
    // "Set LEDs" is disabled and every motor item is dead. RunMenuItem therefore runs none of
    // these and returns false.
    p.menus = {
        Menu(QT_TRANSLATE_NOOP("qz::PanelProfile", "LEDs"), "menuLEDs",
             {Disabled(
                  Item(PanelMenuItem::SetLEDs, QT_TRANSLATE_NOOP("qz::PanelProfile", "Set LEDs"), "menuLEDs_SetLEDs")),
              Item(PanelMenuItem::ResetLEDs, QT_TRANSLATE_NOOP("qz::PanelProfile", "Reset LEDs"), "menuLEDs_ResetLEDs"),
              Item(PanelMenuItem::StoreLEDs, QT_TRANSLATE_NOOP("qz::PanelProfile", "Store LEDs"), "menuLEDs_StoreLEDs"),
              Item(PanelMenuItem::RetrieveLEDs, QT_TRANSLATE_NOOP("qz::PanelProfile", "Retrieve LEDs"),
                   "menuLEDs_RetrieveLEDs"),
              Item(PanelMenuItem::LEDsAutoStart, QT_TRANSLATE_NOOP("qz::PanelProfile", "Auto Start"),
                   "menuLEDs_AutoStart")}),
        Menu(QT_TRANSLATE_NOOP("qz::PanelProfile", "Motors"), "menuMotors",
             {Dead(Item(PanelMenuItem::SetMotors, QT_TRANSLATE_NOOP("qz::PanelProfile", "Set Motors"),
                        "menuMotors_SetMotors")),
              Dead(Item(PanelMenuItem::ResetMotors, QT_TRANSLATE_NOOP("qz::PanelProfile", "Reset Motors"),
                        "menuMotors_ResetMotors")),
              Dead(Item(PanelMenuItem::StoreMotors, QT_TRANSLATE_NOOP("qz::PanelProfile", "Store Motors"),
                        "menuMotors_StoreMotors")),
              Dead(Item(PanelMenuItem::RetrieveMotors, QT_TRANSLATE_NOOP("qz::PanelProfile", "Retrieve Motors"),
                        "menuMotors_RetrieveMotors")),
              Dead(Item(PanelMenuItem::MotorAutoStart, QT_TRANSLATE_NOOP("qz::PanelProfile", "Auto Start"),
                        "menuMotors_AutoStart"))}),
        ScriptMenu(), StatusLedOnly(), HelpMenu()};
}

// The second and third motor-and-LED panels share everything but these.
void QuarnTwoOrThree(PanelProfile& p, bool three)
{
    // Ten LEDs are laid out in two rows of five.
    AddRow(p, 1, 5, 8, 200, static_cast<int>(LED_STYLE_LABELS.size()), true);
    AddRow(p, 6, 10, 8, 366, static_cast<int>(LED_STYLE_LABELS.size()), true);
    // Only the third panel also disables LED 10's labels.
    LimitLED10(p, three);
    p.styleLabels = Labels(LED_STYLE_LABELS);
    p.hideListOnChange = three;
    p.displayFeature = three ? NumberFormat::Decimal : NumberFormat::Hex4;
    // The second panel prefixes its device console lines with "HID Send " and shows display
    // features in hex. The third panel uses no prefix and decimal.
    p.deviceLedPrefix = three ? QString() : QStringLiteral("HID Send ");
    p.deviceLedFeature = NumberFormat::Hex4;
    p.refreshedByReports = three;
    p.marksOnShow = {MenuMark::StatusLED, MenuMark::LEDsAutoStart, MenuMark::MotorAutoStart};
    p.motorGroupOrigin = QPoint(8, 8);
    p.motorGroupPitch = 134;
    std::vector<PanelMenuEntry> options = TimeOptions();
    if (three) {
        // The third panel adds six entries, each disabled and Inert.
        for (const auto& [caption, name] : std::array<std::pair<const char*, const char*>, 6>{
                 {{QT_TRANSLATE_NOOP("qz::PanelProfile", "Script1"), "menuOptions_Script1"},
                  {QT_TRANSLATE_NOOP("qz::PanelProfile", "Script2"), "menuOptions_Script2"},
                  {QT_TRANSLATE_NOOP("qz::PanelProfile", "Script3"), "menuOptions_Script3"},
                  {QT_TRANSLATE_NOOP("qz::PanelProfile", "Load"), "menuOptions_Load"},
                  {QT_TRANSLATE_NOOP("qz::PanelProfile", "Store"), "menuOptions_Store"},
                  {QT_TRANSLATE_NOOP("qz::PanelProfile", "Start"), "menuOptions_Start"}}})
            options.push_back(Disabled(Item(PanelMenuItem::Inert, caption, name)));
    }
    // The auto-start captions are swapped between the two panels. The third panel's LED menu reads
    // "Auto Start" and its motor menu "AutoStart"; the second panel has the reverse.
    p.menus = {FullMenu("LEDs",
                        {PanelMenuItem::SetLEDs, PanelMenuItem::ResetLEDs, PanelMenuItem::StoreLEDs,
                         PanelMenuItem::RetrieveLEDs, PanelMenuItem::LEDsAutoStart},
                        three ? QT_TRANSLATE_NOOP("qz::PanelProfile", "Auto Start")
                              : QT_TRANSLATE_NOOP("qz::PanelProfile", "AutoStart")),
               FullMenu("Motors",
                        {PanelMenuItem::SetMotors, PanelMenuItem::ResetMotors, PanelMenuItem::StoreMotors,
                         PanelMenuItem::RetrieveMotors, PanelMenuItem::MotorAutoStart},
                        three ? QT_TRANSLATE_NOOP("qz::PanelProfile", "AutoStart")
                              : QT_TRANSLATE_NOOP("qz::PanelProfile", "Auto Start")),
               ScriptMenu(), Menu(QT_TRANSLATE_NOOP("qz::PanelProfile", "Options"), "menuOptions", options),
               HelpMenu()};
}

void QuarnTwo(PanelProfile& p)
{
    QuarnTwoOrThree(p, false);
}

void QuarnThree(PanelProfile& p)
{
    QuarnTwoOrThree(p, true);
}

void GlenkOne(PanelProfile& p)
{
    const int items = static_cast<int>(LED_STYLE_LABELS.size());
    AddRow(p, 1, 5, 8, 9, items, true);
    AddRow(p, 6, 10, 8, 173, items, true);
    AddRow(p, 11, 15, 8, 337, items, true);
    LimitLED10(p, false);
    // The rows are appended from LED 1, so leds[3] is LED 4.
    p.leds[3].initial = 90;
    p.styleLabels = Labels(LED_STYLE_LABELS);
    p.hideListOnChange = true;
    p.marksOnShow = {MenuMark::StatusLED, MenuMark::LEDsAutoStart};
    p.menus = {
        ShortLedMenu(QT_TRANSLATE_NOOP("qz::PanelProfile", "Set LEDS")), ScriptMenu(),
        Menu(QT_TRANSLATE_NOOP("qz::PanelProfile", "Options"), "menuOptions",
             {Item(PanelMenuItem::StatusLED, QT_TRANSLATE_NOOP("qz::PanelProfile", "Status LED"),
                   "menuOptions_StatusLED"),
              Item(PanelMenuItem::SetTime, QT_TRANSLATE_NOOP("qz::PanelProfile", "Set Time"), "menuOptions_SetTime"),
              Item(PanelMenuItem::GetTime, QT_TRANSLATE_NOOP("qz::PanelProfile", "Get Time"), "menuOptions_GetTime")}),
        HelpMenu()};
}

void GlenkTwo(PanelProfile& p)
{
    // One more style item than there are labels, matching the empty tenth label added below.
    const int items = static_cast<int>(LED_STYLE_LABELS.size()) + 1;
    AddRow(p, 1, 2, 115, 8, items, true);
    AddRow(p, 3, 6, 8, 173, items, true);
    // leds[0] is LED 1 and leds[2] is LED 3.
    p.leds[0].step = 5;
    p.leds[2].step = 1;
    p.styleLabels = Labels(LED_STYLE_LABELS) << QString();  // an empty tenth entry
    p.minimiseButton = false;
    p.hideListOnChange = true;
    p.refreshedByReports = true;
    p.marksOnShow = {MenuMark::StatusLED, MenuMark::LEDsAutoStart};
    p.menus = {ShortLedMenu(QT_TRANSLATE_NOOP("qz::PanelProfile", "Set LEDs")), ScriptMenu(), StatusLedOnly(),
               HelpMenu()};
}

// The panels' own facts, by the panel's class name; the rest comes from the model's row.
constexpr std::array<std::pair<std::string_view, void (*)(PanelProfile&)>, 5> kPanels = {{
    {"TformMainQZ", &QuarnOne},
    {"TformMainQZ2", &QuarnTwo},
    {"TformMainQZ3", &QuarnThree},
    {"TformMainGZ", &GlenkOne},
    {"TformMainGZ2", &GlenkTwo},
}};

// A type without a panel gets this panel's profile.
constexpr std::string_view kFallbackPanel = "TformMainQZ2";

std::vector<PanelProfile> MakeProfiles()
{
    std::vector<PanelProfile> profiles;
    // Every row gets a profile. A row whose panelClass matches no kPanels entry keeps only the
    // copied fields and the defaults.
    for (const ModelTraits& row : ModelTraits::All()) {
        PanelProfile p;
        p.model = row.type;
        p.className = row.panelClass;
        p.motorCount = row.motorCount;
        for (const auto& [panelClass, fill] : kPanels) {
            if (panelClass == row.panelClass)
                fill(p);
        }
        profiles.push_back(std::move(p));
    }
    return profiles;
}

const std::vector<PanelProfile>& Profiles()
{
    // Built on the first call and kept for the whole program, so the returned references and
    // pointers stay valid.
    static const std::vector<PanelProfile> profiles = MakeProfiles();
    return profiles;
}

}  // namespace

bool PanelProfile::HasFeatureList() const
{
    for (const PanelLedInfo& led : leds) {
        if (led.featureList)
            return true;
    }
    return false;
}

const PanelLedInfo* PanelProfile::Led(int number) const
{
    for (const PanelLedInfo& led : leds) {
        // Returns the first LED with that number, or null if the panel lacks it.
        if (led.number == number)
            return &led;
    }
    return nullptr;
}

PanelMotorNames PanelProfile::MotorNames(int motor) const
{
    const QString n = QString::number(motor);
    // For example, motor 3 gives "btnMotorOFF_3", "btnMotorFWD_3" and "btnMotorRVS_3" with no
    // spinner. Otherwise it gives "btnMotor3Off", "btnMotor3FWD", "btnMotor3RVS" and, with speed
    // spinners, "spinMotor3".
    if (underscoreMotorNames) {
        // Motor 2's reverse button carries a name of its own on this panel.
        const QString reverse = motor == 2 ? QStringLiteral("btnMotor_RVS_2") : QStringLiteral("btnMotorRVS_") + n;
        return {QStringLiteral("btnMotorOFF_") + n, QStringLiteral("btnMotorFWD_") + n, reverse, QString()};
    }
    return {QStringLiteral("btnMotor%1Off").arg(n), QStringLiteral("btnMotor%1FWD").arg(n),
            QStringLiteral("btnMotor%1RVS").arg(n), speedSpinners ? QStringLiteral("spinMotor") + n : QString()};
}

const PanelMenuEntry* PanelProfile::Entry(PanelMenuItem item) const
{
    for (const PanelMenu& menu : menus) {
        for (const PanelMenuEntry& entry : menu.entries) {
            // Menus are searched in order and the first entry with the item wins.
            if (entry.item == item)
                return &entry;
        }
    }
    return nullptr;
}

const PanelProfile& PanelProfileFor(FixtureType model)
{
    // The scan returns on the first model match and remembers the fallback class along the way.
    const PanelProfile* fallback = nullptr;
    for (const PanelProfile& p : Profiles()) {
        if (p.model == model)
            return p;
        if (p.className == kFallbackPanel)
            fallback = &p;
    }
    return *fallback;
}

PanelMenuItem MenuItemOfMark(MenuMark mark)
{
    switch (mark) {
    case MenuMark::StatusLED: return PanelMenuItem::StatusLED;
    case MenuMark::LEDsAutoStart: return PanelMenuItem::LEDsAutoStart;
    case MenuMark::MotorAutoStart: return PanelMenuItem::MotorAutoStart;
    // ScriptAutoStart has no panel item and maps to Inert.
    case MenuMark::ScriptAutoStart: break;
    }
    return PanelMenuItem::Inert;
}

}  // namespace qz
