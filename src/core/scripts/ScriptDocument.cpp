#include "core/scripts/ScriptDocument.h"
#include "core/scripts/ScriptFile.h"

#include "core/link/CommandCodes.h"
#include "core/scripts/ScriptWord.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace qz {

ScriptDocument::ScriptDocument(const ScriptEditorProfile& profile, ProgramData& data, Console& console,
                               ScriptMessageSink& messages)
    : data_(data), console_(console), messages_(messages), profile_(profile)
{
}

QString ScriptDocument::Caption() const
{
    if (fileName_.isEmpty())
        return QCoreApplication::translate("qz::ScriptDocument", "Script");
    return QCoreApplication::translate("qz::ScriptDocument", "Script - ") + QFileInfo(fileName_).fileName();
}

ScriptControls ScriptDocument::DefaultControls() const
{
    ScriptControls controls;
    controls.instruction = profile_.initialInstruction;
    controls.timeText = TimeText(0);
    return controls;
}

ScriptLineView ScriptDocument::HeaderView() const
{
    ScriptLineView view;
    view.lineInstruction = SCRIPT_CMD_HEADER;
    view.instruction = profile_.initialInstruction;
    view.resetAll = true;
    view.timeText = TimeText(0);
    for (int n = 1; n <= std::min(profile_.ledCount, LED_ARRAY_TOP); ++n)
        view.ledsShown |= static_cast<std::uint16_t>(1u << (n - 1));
    for (int m = 0; m < profile_.motorCount; ++m)
        view.motorsShown |= static_cast<std::uint8_t>(1u << m);
    for (int m = 0; m < profile_.sensorMotors; ++m)
        view.sensorsShown |= static_cast<std::uint8_t>(1u << m);
    view.waitEvent = 0;
    return view;
}

QString ScriptDocument::TimeText(int tenths) const
{
    return TenthsToEdit(static_cast<std::uint16_t>(std::clamp(tenths, 0, 0xFFFF)), locale_);
}

void ScriptDocument::Report(const QString& text)
{
    if (!receiving_) {
        messages_.ShowScriptError(text);
        return;
    }
    if (!heldReports_.contains(text))
        heldReports_ << text;
}

void ScriptDocument::BeginReceiving()
{
    receiving_ = true;
    heldReports_.clear();
    droppedWords_ = 0;
    dropTold_ = false;
}

void ScriptDocument::EndReceiving()
{
    retrieveBegun_ = false;
    if (!receiving_)
        return;
    receiving_ = false;
    QStringList held = std::exchange(heldReports_, {});
    if (droppedWords_ > 0) {
        // A script that does not fit leaves no memory: one message says both.
        held.removeAll(ScriptNoMemoryText());
        dropTold_ = true;
        Report(QCoreApplication::translate(
                   "qz::ScriptDocument",
                   "The retrieved script does not fit this editor (%1): %2 of its words were dropped, "
                   "so the editor shows it incomplete.")
                   .arg(DropCapacityText())
                   .arg(droppedWords_));
    }
    for (const QString& text : held)
        Report(text);
}

void ScriptDocument::DropReceivedWord(int capacity)
{
    ++droppedWords_;
    dropCapacity_ = capacity;
    if (receiving_ || dropTold_)
        return;
    dropTold_ = true;
    Report(QCoreApplication::translate(
               "qz::ScriptDocument", "The board sent script words that do not fit this editor (%1); they were dropped.")
               .arg(DropCapacityText()));
}

QString ScriptDocument::DropCapacityText() const
{
    return profile_.form == ScriptWordForm::WordQZ2
               ? QCoreApplication::translate("qz::ScriptDocument", "%1 lines").arg(dropCapacity_)
               : QCoreApplication::translate("qz::ScriptDocument", "%1 words").arg(dropCapacity_);
}

std::optional<int> ScriptDocument::ReadTime(const QString& text)
{
    const std::optional<int> tenths = TenthsFromEdit(text, locale_);
    if (!tenths) {
        Report(QCoreApplication::translate("qz::ScriptDocument", "'%1' is not a valid floating point value").arg(text));
        return std::nullopt;
    }
    if (*tenths < 0) {
        Report(QCoreApplication::translate("qz::ScriptDocument",
                                           "'%1' is not a valid time: a script starts at 0.0 seconds")
                   .arg(text.trimmed()));
        return std::nullopt;
    }
    // A word's time stamp holds 12 bits of tenths: a later time is refused,
    // not cut to the largest one.
    if (*tenths > SCRIPT_TIME_MAX) {
        Report(QCoreApplication::translate("qz::ScriptDocument",
                                           "'%1' is not a valid time: a script line's time is 0.0 to %2 seconds")
                   .arg(text.trimmed(), locale_.toString(SCRIPT_TIME_MAX / 10.0, 'f', 1)));
        return std::nullopt;
    }
    return tenths;
}

void ScriptDocument::SetMemoryLeft(int left)
{
    memoryLeft_ = left > 0 ? left : 0;
    if (left <= 0)
        Report(ScriptNoMemoryText());
}

ScriptEditOutcome ScriptDocument::StoreAndMove(const ScriptControls& controls, bool forward)
{
    if (!StoreCurrentLine(controls))
        return {};
    MoveLine(forward);
    ScriptEditOutcome outcome{true, ShowLine(LineIndex()), std::nullopt};
    AfterLinesChanged();
    return outcome;
}

ScriptEditOutcome ScriptDocument::Delete()
{
    if (!DeleteLine()) {
        Report(ScriptNothingToDeleteText());
        return {};
    }
    ScriptEditOutcome outcome{true, ShowLine(LineIndex()), std::nullopt};
    AfterLinesChanged();
    return outcome;
}

void ScriptDocument::MarkLEDChange(int n)
{
    MarkLEDChanged(data_.ScriptState, n);
    data_.ScriptState.CurrentLED = static_cast<std::uint8_t>(n);
}

void ScriptDocument::SetLEDStyle(int n, TLED_Styles style, std::uint8_t brightness)
{
    if (!profile_.LEDSettable(n))
        return;
    MergeFeatureSet(data_, DefaultFeatureSet(style), n);
    if (profile_.fixedLED10 && n == FIXED_BRIGHTNESS_LED)
        brightness = 255;
    TLED_Data& led = data_.ScriptLEDDataArray[n];
    StoreScriptLED(data_, n, brightness, led.LED_Feature, style);
    led.LED_PWM_Enabled = IsLEDPWMAdjustable(led);
    MarkLEDChange(n);
}

void ScriptDocument::SetLEDBrightness(int n, std::uint8_t brightness)
{
    if (!profile_.LEDSettable(n))
        return;
    TLED_Data& led = data_.ScriptLEDDataArray[n];
    if (profile_.fixedLED10 && n == FIXED_BRIGHTNESS_LED)
        brightness = 255;
    // An LED that is off stores no brightness in the editors that build LED
    // words from it (the Quarn Controller I editor stores its spinner as is).
    if (profile_.ledStyles && profile_.form != ScriptWordForm::Word32 && led.LED_Style == TLED_Styles::LED_STYLE_OFF)
        brightness = 0;
    StoreScriptLED(data_, n, brightness, led.LED_Feature, led.LED_Style);
    MarkLEDChange(n);
}

FeatureChoice ScriptDocument::ApplyFeatures(int n, std::array<bool, 4>& checked, int currentItem)
{
    if (!profile_.LEDSettable(n))
        return {};
    data_.ScriptState.CurrentLED = static_cast<std::uint8_t>(n);
    return ApplyFeatureList(data_, checked, currentItem);
}

bool ScriptDocument::WriteFileAndName(const QString& path, const QByteArray& bytes)
{
    const ScriptFileWrite written = WriteScriptFile(path, bytes);
    if (!written.ok) {
        Report(written.error);
        return false;
    }
    SetFileName(path);
    return true;
}

ScriptLoadReport& ScriptDocument::BeginLoadReport(qint64 fileWords, int trailingBytes)
{
    lastLoad_ = ScriptLoadReport{};
    lastLoad_.fileWords = fileWords;
    lastLoad_.trailingBytes = trailingBytes;
    return lastLoad_;
}

void ScriptDocument::TellLoadReport(const QString& path)
{
    const QString text = lastLoad_.Text(QDir::toNativeSeparators(path), profile_);
    if (!text.isEmpty())
        Report(text);
}

}  // namespace qz
