#pragma once

// What a script does over time, lane by lane: each LED's and each motor's
// settings from the line that set them to the next line that changes them,
// the waits, and where the script restarts or stops. Built from the lines
// as the model's editor holds them; the timeline picture and the command
// line's plot only draw it.
//
// The board runs the lines in order, each at its time stamp; a line whose
// stamp has already passed runs at once, so a line is placed at the later
// of its stamp and the time the line before it ran ("late" lines). Lines
// after the first end line, and lines that hold no word, never reach the
// board and do nothing here. The board's own timing of a burst, cycle or
// pulse is not known on the PC: a span says only which style ran.

#include "core/scripts/ScriptEditorProfile.h"
#include "core/scripts/ScriptLineInfo.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace qz {

// The kinds the picture tells apart by glyph.
enum class LedKind : std::uint8_t {
    Off,
    Steady,
    Burst,
    Cycle,
    Pulse,
    Rgbw,
    Level,  // the words carry a brightness only (Quarn Controller II)
    Other,  // a style code no list offers
};

// Times are in tenths of a second from the start of the script.
struct TimelineLedSpan {
    int start = 0;
    int end = 0;
    int line = 0;  // the line that set it, from 1
    std::uint8_t style = 0;
    std::uint8_t brightness = 0;  // board scale 0-255
    std::uint8_t features = 0;    // chosen features, bits 0-3
};

struct TimelineMotorSpan {
    int start = 0;
    int end = 0;
    int line = 0;
    std::uint8_t state = 0;  // MotorDirection ordinal
    std::uint8_t speed = 0;  // board scale 0-255
    bool sensor = false;
    std::uint8_t action = 0;  // as the words carry it
};

struct TimelineLedLane {
    int led = 0;
    std::vector<TimelineLedSpan> spans;
};

struct TimelineMotorLane {
    int motor = 0;
    std::vector<TimelineMotorSpan> spans;
};

enum class TimelineMarkKind : std::uint8_t { Wait, Restart, Stop };

struct TimelineMark {
    TimelineMarkKind kind = TimelineMarkKind::Stop;
    int time = 0;
    int line = 0;
    int waitEvent = 0;  // Wait only
};

// Where one line of the script runs.
struct TimelineLine {
    int time = -1;    // -1: it never runs (after the end line, or no word)
    int stamped = 0;  // its own time stamp
    bool Runs() const { return time >= 0; }
    bool Late() const { return Runs() && time != stamped; }
};

class ScriptTimeline {
public:
    ScriptTimeline() = default;
    // `lines` as ScriptDocument::Lines() gives them, line 1 first.
    static ScriptTimeline Build(std::span<const ScriptLineInfo> lines, const ScriptEditorProfile& profile);

    const std::vector<TimelineLedLane>& LedLanes() const { return leds_; }
    const std::vector<TimelineMotorLane>& MotorLanes() const { return motors_; }
    // Waits in the order they run.
    const std::vector<TimelineMark>& Waits() const { return waits_; }
    // The line that restarts or stops the script, if it has one.
    const std::optional<TimelineMark>& End() const { return end_; }
    // The end line's time; without one, the time the last line runs, after
    // which the last settings stay ("open end").
    int Duration() const { return duration_; }
    bool OpenEnd() const { return !end_.has_value(); }
    const std::vector<TimelineLine>& Lines() const { return lines_; }
    int LineCount() const { return static_cast<int>(lines_.size()); }
    // Where line i (from 1) runs; a line out of range never runs.
    TimelineLine Line(int i) const;
    bool StylesKnown() const { return stylesKnown_; }
    bool FeaturesKnown() const { return featuresKnown_; }
    ScriptWordForm Form() const { return form_; }

    // The spans of a lane that show between two times: [first, last).
    // Spans are in time order, so this is two binary searches.
    template <typename Span>
    static std::pair<std::size_t, std::size_t> Visible(const std::vector<Span>& spans, int from, int to);
    // The span at a time: the last one begun by then that has not ended
    // (of two lines at one time the later wins); spans.size() when none.
    template <typename Span>
    static std::size_t At(const std::vector<Span>& spans, int time);
    // The first wait at or after a time (Waits().size() when none).
    std::size_t WaitFrom(int time) const;

private:
    std::vector<TimelineLedLane> leds_;
    std::vector<TimelineMotorLane> motors_;
    std::vector<TimelineMark> waits_;
    std::optional<TimelineMark> end_;
    std::vector<TimelineLine> lines_;
    int duration_ = 0;
    bool stylesKnown_ = true;
    bool featuresKnown_ = true;
    ScriptWordForm form_ = ScriptWordForm::Word40;
};

LedKind LedKindOf(int style, bool stylesKnown = true);
// "Steady", "Burst1", or "Burst" in the first motor-and-LED controller's
// lists; "Level" where the words carry no style.
QString LedStyleName(int style, ScriptWordForm form, bool stylesKnown = true);
QString MotorStateName(int state);
// What a wait line waits for, as the model's wait-event list names it.
QString WaitEventName(int event, ScriptWordForm form);
// "12.5 s"
QString TimelineTimeText(int tenths);

template <typename Span>
std::pair<std::size_t, std::size_t> ScriptTimeline::Visible(const std::vector<Span>& spans, int from, int to)
{
    // Ends are in order too (each span ends where the next begins, or at
    // the end): from the first span not ended before `from` up to the
    // first that begins after `to`.
    const auto first = std::partition_point(spans.begin(), spans.end(), [from](const Span& s) { return s.end < from; });
    const auto last = std::partition_point(first, spans.end(), [to](const Span& s) { return s.start <= to; });
    return {static_cast<std::size_t>(first - spans.begin()), static_cast<std::size_t>(last - spans.begin())};
}

template <typename Span>
std::size_t ScriptTimeline::At(const std::vector<Span>& spans, int time)
{
    const auto after =
        std::partition_point(spans.begin(), spans.end(), [time](const Span& s) { return s.start <= time; });
    if (after == spans.begin())
        return spans.size();
    // A span covers its start up to its end; the lane's last one also the
    // end itself (the moment the script ends).
    const Span& span = *(after - 1);
    if (time < span.end || (after == spans.end() && time == span.end))
        return static_cast<std::size_t>(after - spans.begin()) - 1;
    return spans.size();
}

}  // namespace qz
