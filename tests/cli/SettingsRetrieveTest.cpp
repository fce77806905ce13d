// `zorvel settings retrieve` as a user runs it, against zorvel-sim on a
// pseudo-terminal: it prints what the board reported (per LED its style,
// brightness and features; per motor its state and speed), however many
// reports the board sends, and says so when it sends none.
#include "ZorvelProcess.h"

#include "support/SimProcess.h"

#include <QJsonArray>

#include <gmock/gmock.h>

using namespace qz::test;
using ::testing::HasSubstr;

namespace {

// Runs the built zorvel once, with its own home folders, and returns its result.
ZorvelResult Zorvel(const QStringList& args)
{
    ZorvelProcess zorvel;
    return zorvel.Run(args);
}

// Returns the first item whose key equals n. When none matches it returns an empty object, whose
// values then read as empty strings or 0 and fail the checks below.
QJsonObject Entry(const QJsonArray& items, const char* key, int n)
{
    for (const QJsonValue& item : items) {
        if (item.toObject().value(QLatin1String(key)).toInt() == n)
            return item.toObject();
    }
    return {};
}

TEST(SettingsRetrieve, PrintsWhatTheBoardReported)
{
    SimProcess sim;
    // An empty port means the simulator gave no pseudo-terminal, and every later step needs one.
    const QString port = sim.StartPty({QStringLiteral("--model"), QStringLiteral("quarn3")});
    ASSERT_FALSE(port.isEmpty());
    // LED 3 and motor 2 are set first, so the retrieval has known values to report.
    ASSERT_EQ(
        Zorvel({"led", "3", "--style", "Cycle1", "--brightness", "50", "--features", "repeat", "--port", port}).code,
        0);
    ASSERT_EQ(Zorvel({"motor", "2", "--reverse", "--speed", "40", "--port", port}).code, 0);

    const ZorvelResult leds = Zorvel({"settings", "retrieve", "--leds", "--port", port, "--json"});
    ASSERT_EQ(leds.code, 0) << leds.Shown();
    const QJsonArray ledItems = leds.Json().value("leds").toArray();
    // quarn3 reports all 10 of its LEDs, not only the one that was set.
    EXPECT_EQ(ledItems.size(), 10);
    const QJsonObject led3 = Entry(ledItems, "led", 3);
    EXPECT_EQ(led3.value("style").toString(), QStringLiteral("Cycle1"));
    EXPECT_EQ(led3.value("brightness").toInt(), 50);
    EXPECT_EQ(led3.value("features").toArray(), QJsonArray{QStringLiteral("Repeat ON")});

    // The board answers a motor retrieval with one report per motor.
    const ZorvelResult motors = Zorvel({"settings", "retrieve", "--motors", "--port", port, "--json"});
    ASSERT_EQ(motors.code, 0) << motors.Shown();
    const QJsonArray motorItems = motors.Json().value("motors").toArray();
    ASSERT_EQ(motorItems.size(), 2);
    EXPECT_EQ(Entry(motorItems, "motor", 2).value("state").toString(), QStringLiteral("reverse"));
    EXPECT_EQ(Entry(motorItems, "motor", 2).value("speed").toInt(), 40);
    // Motor 1 was never set and reads as off.
    EXPECT_EQ(Entry(motorItems, "motor", 1).value("state").toString(), QStringLiteral("off"));

    const ZorvelResult text = Zorvel({"settings", "retrieve", "--motors", "--port", port});
    ASSERT_EQ(text.code, 0) << text.Shown();
    // The plain text form gives one line per motor, in order, with the state and then the speed as
    // a percentage.
    EXPECT_EQ(text.outText, QStringLiteral("Motor 1: off at 0%\nMotor 2: reverse at 40%\n"));
    const ZorvelResult ledText = Zorvel({"settings", "retrieve", "--leds", "--port", port});
    EXPECT_THAT(ledText.outText.toStdString(), HasSubstr("LED 3: Cycle1, 50%, features Repeat ON\n"));
}

TEST(SettingsRetrieve, SaysWhenTheBoardReportsNothing)
{
    SimProcess sim;
    // The simulator is started with --ignore 29. The run below must then fail with exit 1 and say
    // that no settings came within 2 s.
    const QString port = sim.StartPty({"--model", "glenk2", "--ignore", "29"});
    ASSERT_FALSE(port.isEmpty());
    const ZorvelResult r = Zorvel({"settings", "retrieve", "--leds", "--port", port, "--json"});
    EXPECT_EQ(r.code, 1) << r.Shown();
    EXPECT_THAT(r.Json().value("error").toString().toStdString(), HasSubstr("the board sent no settings within 2 s"));
}

}  // namespace
