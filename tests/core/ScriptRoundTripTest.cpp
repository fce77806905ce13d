// Random valid scripts of every editor: lines -> words -> file -> load give
// the same lines, words and times.
#include "support/FileBytes.h"
#include "support/ScriptBench.h"

#include "core/scripts/ScriptDocumentQZ2.h"
#include "core/scripts/ScriptForm32.h"
#include "core/scripts/ScriptWideForm.h"
#include "core/scripts/ScriptWordQZ2.h"
#include "core/scripts/WordFormDocument.h"

#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <random>

using namespace qz;
using qz::test::ScriptBench;

namespace {

// Composes random lines the way a user would with the model's editor.
class RandomScript {
public:
    // The seed fixes the mt19937 stream, so each seed composes the same script on every run and a
    // failure reported with its seed can be replayed. The bench is held by reference and must
    // outlive this object.
    RandomScript(ScriptBench& bench, unsigned seed) : bench_(bench), rng_(seed) {}

    // Each of the `lines` rounds draws one of the first three entries of the profile's instruction
    // list, so every profile needs at least three. The start time is 0 to 5 tenths, and each
    // inserted line moves the time on by 1 to 60 tenths. A skipped round does not move it. A
    // failed ASSERT returns only from Compose; the test's HasFailure check then ends the seed
    // loop.
    void Compose(int lines)
    {
        const ScriptEditorProfile& profile = bench_.doc->Profile();
        int tenths = Pick(0, 5);
        for (int i = 0; i < lines; ++i) {
            const auto& entry = profile.instructions[static_cast<std::size_t>(Pick(0, 2))];
            // Skipping end codes here keeps the script from ending early. The only end line is the
            // closing one, so every composed line is saved and loaded.
            if (IsScriptEndCode(entry.code))
                continue;
            ComposeLine(entry.code);
            // `<< i` names the round that failed. The insert reads the controls and LED settings
            // that ComposeLine has just set.
            ASSERT_TRUE(bench_.Insert(entry.code, tenths).done) << i;
            tenths += Pick(1, 60);
        }
        // The closing line is stop or restart at random, so both end kinds go through the file
        // across seeds.
        ASSERT_TRUE(bench_.Insert(Pick(0, 1) ? SCRIPT_CMD_STOP : SCRIPT_CMD_RESTART, tenths).done);
    }

private:
    // Both bounds are inclusive, so Pick(0, 1) yields 0 or 1 and Pick(1, 3) yields 1, 2 or 3.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

    // Sets the editor state that the next Insert of `code` reads. Any code without its own case,
    // such as a wait, takes a wait event from 1 to profile.waitEvents.
    void ComposeLine(std::uint8_t code)
    {
        const ScriptEditorProfile& profile = bench_.doc->Profile();
        switch (code) {
        // Lines in the QZ2 form set brightness per LED group, not styles and features per LED.
        case SCRIPT_CMD_LED: profile.form == ScriptWordForm::WordQZ2 ? LedGroupQZ2() : Leds(profile); break;
        case SCRIPT_CMD_MOTOR: Motors(profile); break;
        case SCRIPT_CMD_MOTOR_LED: MotorsAndLeds32(); break;
        default: bench_.controls.waitEvent = static_cast<std::uint8_t>(Pick(1, profile.waitEvents)); break;
        }
    }

    void Leds(const ScriptEditorProfile& profile)
    {
        // An LED line without an LED holds no word and leaves no trace in a file.
        for (int k = Pick(1, 3); k > 0; --k) {
            // The draw repeats until the profile lets that LED be set. An LED drawn twice simply
            // gets its second setting.
            int n = Pick(1, profile.ledCount);
            while (!profile.LEDSettable(n))
                n = Pick(1, profile.ledCount);
            // When the profile fixes LED 10, that LED only gets style 0 or 1.
            const int maxStyle = profile.fixedLED10 && n == 10 ? 1 : profile.maxStyle;
            bench_.doc->SetLEDStyle(n, static_cast<LedStyle>(Pick(0, maxStyle)),
                                    static_cast<std::uint8_t>(Pick(0, 255)));
            if (Pick(0, 1)) {
                // One feature from slots 0/1 and one from slots 2/3 may be set, and the other slot
                // of each pair stays false. So at most one of each pair is checked.
                std::array<bool, 4> checked{};
                checked[static_cast<std::size_t>(Pick(0, 1))] = Pick(0, 1) != 0;
                checked[static_cast<std::size_t>(Pick(2, 3))] = Pick(0, 1) != 0;
                bench_.doc->ApplyFeatures(n, checked, -1);
            }
        }
    }

    // A sensor action travels only with a change of the sensor flags, so a
    // line either changes the flags or keeps the sensors as they are.
    void Motors(const ScriptEditorProfile& profile)
    {
        // The bench's controls persist from line to line, so when changeSensors is false the
        // sensor flags and actions stay as an earlier line left them.
        const bool changeSensors = Pick(0, 1) != 0;
        // With no sensor motors, flip is -1 and no motor index matches it.
        const int flip = profile.sensorMotors > 0 ? Pick(0, profile.sensorMotors - 1) : -1;
        for (int m = 0; m < profile.motorCount; ++m) {
            ScriptMotorSetting& motor = bench_.controls.motors[static_cast<std::size_t>(m)];
            motor.state = static_cast<MotorDirection>(Pick(0, 3));
            motor.speed = static_cast<std::uint8_t>(Pick(0, 255));
            if (changeSensors && m < profile.sensorMotors) {
                if (m == flip)
                    motor.sensor = !motor.sensor;
                motor.action = motor.sensor ? static_cast<std::uint8_t>(Pick(1, 2)) : 0;
            }
        }
    }

    // The 32-bit motor/LED line always covers four motors and LEDs 1 to 4. Only motors 1 to 3 may
    // get a sensor, with a one-in-three chance and action 0 or 1. LED 3 gets brightness 0 to 100
    // and the others get 100.
    void MotorsAndLeds32()
    {
        for (int m = 0; m < 4; ++m) {
            ScriptMotorSetting& motor = bench_.controls.motors[static_cast<std::size_t>(m)];
            motor.state = static_cast<MotorDirection>(Pick(0, 3));
            motor.sensor = m < 3 && Pick(0, 2) == 0;
            motor.action = motor.sensor ? static_cast<std::uint8_t>(Pick(0, 1)) : 0;
        }
        for (int n = 1; n <= 4; ++n)
            bench_.doc->SetLEDStyle(n, static_cast<LedStyle>(Pick(0, 4)),
                                    static_cast<std::uint8_t>(n == 3 ? Pick(0, 100) : 100));
    }

    void LedGroupQZ2()
    {
        // One group is drawn, and every LED from its first to its last number, both included, gets
        // a random brightness.
        const int group = Pick(0, QZ2_LED_GROUPS - 1);
        for (int n = FirstLEDOfGroupQZ2(group); n <= LastLEDOfGroupQZ2(group); ++n)
            bench_.doc->SetLEDBrightness(n, static_cast<std::uint8_t>(Pick(0, 255)));
    }

    ScriptBench& bench_;
    std::mt19937 rng_;
};

// Doc must be the concrete record-holding type of both documents. If it is wrong, either cast
// yields null and the ASSERT stops the comparison. Lines are compared 1-based through Line(i) and
// operator==.
template <typename Doc>
void ExpectSameRecords(ScriptDocument& composed, ScriptDocument& loaded)
{
    auto* a = dynamic_cast<Doc*>(&composed);
    auto* b = dynamic_cast<Doc*>(&loaded);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->TotalLines(), b->TotalLines());
    for (int i = 1; i <= a->TotalLines(); ++i)
        EXPECT_TRUE(a->Line(i) == b->Line(i)) << "line " << i;
}

// The parameter is the editor name handed to ScriptBench.
class ScriptRoundTrip : public ::testing::TestWithParam<const char*> {};

}  // namespace

TEST_P(ScriptRoundTrip, RandomLinesComeBackFromAFile)
{
    // One temporary directory holds the files of all 20 seeds and is removed when `dir` goes out
    // of scope.
    QTemporaryDir dir;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        ScriptBench composed(GetParam(), 400);
        RandomScript(composed, seed).Compose(30);
        ASSERT_TRUE(composed.messages.errors.isEmpty())
            << composed.messages.errors.join(QLatin1Char('\n')).toStdString();
        const QString path = dir.filePath(QStringLiteral("s%1.spt").arg(seed));
        ASSERT_TRUE(composed.doc->SaveFile(path));

        // A fresh bench loads the file, so nothing from the composing bench can leak into the
        // loaded document.
        ScriptBench loaded(GetParam(), 400);
        ASSERT_TRUE(loaded.doc->LoadFile(path).done) << seed;
        const auto expected = composed.doc->Lines();
        ASSERT_EQ(loaded.doc->Lines().size(), expected.size()) << "seed " << seed;
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(loaded.doc->Lines()[i], expected[i]) << "seed " << seed << " line " << i + 1;
        EXPECT_EQ(loaded.data.ScriptState.CommandCount, composed.data.ScriptState.CommandCount);

        // The profile's word form picks the document type whose records ExpectSameRecords
        // compares.
        switch (composed.doc->Profile().form) {
        case ScriptWordForm::Word32:
            ExpectSameRecords<WordFormDocument<ScriptForm32>>(*composed.doc, *loaded.doc);
            break;
        case ScriptWordForm::Word40:
            ExpectSameRecords<WordFormDocument<ScriptForm40>>(*composed.doc, *loaded.doc);
            break;
        case ScriptWordForm::Word64:
            ExpectSameRecords<WordFormDocument<ScriptForm64>>(*composed.doc, *loaded.doc);
            break;
        case ScriptWordForm::WordQZ2: ExpectSameRecords<ScriptDocumentQZ2>(*composed.doc, *loaded.doc); break;
        }
        // Saving the loaded document must give the same bytes as the first file, so save, load and
        // save is stable.
        const QString again = dir.filePath(QStringLiteral("again%1.spt").arg(seed));
        ASSERT_TRUE(loaded.doc->SaveFile(again));
        EXPECT_EQ(qz::test::FileBytes(again), qz::test::FileBytes(path)) << "seed " << seed;
        // Stops at the first failing seed, so a broken form is not reported 20 times.
        if (HasFailure())
            return;
    }
}

// The name generator uses the editor name as the test name, for example
// EveryEditor/ScriptRoundTrip.RandomLinesComeBackFromAFile/quarn2.
INSTANTIATE_TEST_SUITE_P(EveryEditor, ScriptRoundTrip,
                         ::testing::Values("quarn1", "quarn2", "quarn3", "glenk1", "glenk2"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
