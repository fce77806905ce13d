// A serial-number list drawn from twice for one model, as a production
// station does: a refused draw changes nothing; a good one hands out a
// number of eight characters that the list did not record, counts "Next"
// up, records the number and keeps every other line; a damaged list is
// never drawn from; one model never gets a number twice.

#include "FuzzCheck.h"
#include "FuzzScratch.h"
#include "FuzzTargets.h"

#include "core/common/DeviceStatus.h"
#include "core/common/ProfileFile.h"
#include "core/diagnostics/SerialNumberList.h"
#include "core/diagnostics/SerialNumberText.h"

#include <QFile>

#include <algorithm>

namespace qz::fuzz {

namespace {

// Only the five models that are named, with no None; the first input byte picks one by its
// remainder, so a byte of 7 gives 7 % 5 = 2, Glenk1, and its serial-number section.
constexpr FixtureType kModels[] = {FixtureType::Quarn1, FixtureType::Quarn2, FixtureType::Glenk1, FixtureType::Quarn3,
                                   FixtureType::Glenk2};

// Renders entries as "line:[section] key=value" joined with " | ", so a failing check shows the
// expected and the actual entry lists side by side.
QString Show(const std::vector<ProfileEntry>& entries)
{
    QStringList out;
    for (const ProfileEntry& e : entries)
        out << QStringLiteral("%1:[%2] %3=%4").arg(e.line).arg(e.section, e.key, e.value);
    return out.join(QStringLiteral(" | "));
}

// The entries without their line numbers (a new line moves the ones after it).
std::vector<ProfileEntry> WithoutLines(std::vector<ProfileEntry> entries)
{
    // The vector is taken by value, so only the copy loses its line numbers; compared entries then
    // match on section, key, value and order alone.
    for (ProfileEntry& e : entries)
        e.line = 0;
    return entries;
}

}  // namespace

// The first input byte only chooses the model; every byte after it becomes the list file.
void SerialNumberList(Input input)
{
    // An empty input has no model byte, so there is nothing to test.
    if (input.empty())
        return;
    const QString section = SerialNumberSection(kModels[input[0] % std::size(kModels)]);
    const QString path = ScratchPath(QStringLiteral("serial/SerialNumberList.INI"));
    // Skips the model byte; the size minus one cannot underflow after the empty check above.
    const QByteArray file(reinterpret_cast<const char*>(input.data() + 1), static_cast<qsizetype>(input.size() - 1));
    WriteScratchFile(path, file);

    // One list object draws twice from the same path, so the second draw reads what the first one
    // wrote.
    qz::SerialNumberList list(path);
    QString previous;
    QByteArray bytes = file;
    // `bytes` holds what the file must contain before each draw: the input at first, then whatever
    // the previous good draw wrote.
    for (int draw = 0; draw < 2; ++draw) {
        const ProfileFile before = ProfileFile::FromBytes(bytes);
        const QString record = QStringLiteral("station %1").arg(draw);
        const DrawnSerialNumber drawn = list.Draw(section, record);
        const QByteArray now = ReadScratchFile(path);
        // A refused draw must give a reason and leave the file byte for byte as it was, and it
        // ends the loop.
        if (!drawn.ok) {
            QZ_FUZZ_CHECK(!drawn.error.isEmpty(), "a draw was refused without a word");
            QZ_FUZZ_CHECK(now == bytes, QStringLiteral("a refused draw changed the list: %1").arg(drawn.error));
            break;
        }
        // A draw succeeded, so the list it read must have parsed whole.
        QZ_FUZZ_CHECK(before.IsWhole(), QStringLiteral("drew from a list damaged at %1").arg(before.DamageText()));
        QZ_FUZZ_CHECK(drawn.serialNumber.size() == SERIAL_NUMBER_LENGTH && SerialNumberPayload(drawn.serialNumber),
                      QStringLiteral("handed out \"%1\"").arg(drawn.serialNumber));
        // A result of 0 from LineOfKeyAnywhere means the number was not a key in any section
        // before the draw.
        QZ_FUZZ_CHECK(before.LineOfKeyAnywhere(drawn.serialNumber) == 0,
                      QStringLiteral("handed out %1, which the list records").arg(drawn.serialNumber));
        // `previous` starts empty, so only the second draw can repeat a number.
        QZ_FUZZ_CHECK(drawn.serialNumber != previous,
                      QStringLiteral("%1 was handed out twice").arg(drawn.serialNumber));
        previous = drawn.serialNumber;

        const ProfileFile after = ProfileFile::FromBytes(now);
        QZ_FUZZ_CHECK(after.IsWhole(), QStringLiteral("the list was written damaged at %1").arg(after.DamageText()));
        QZ_FUZZ_CHECK(KeepsProfileEncoding(before.Encoding(), after.Encoding()),
                      QStringLiteral("the list changed its encoding from %1 to %2")
                          .arg(ProfileEncodingName(before.Encoding()), ProfileEncodingName(after.Encoding())));
        // The old "Next" is trimmed, parsed and raised by one, with the default used when the key
        // is missing: " 41 " gives 42, and text that is not a number parses as 0, which gives 1.
        const qint64 expected = before.Value(section, u"Next")
                                    .value_or(QString::number(SERIAL_NUMBER_DEFAULT_NEXT))
                                    .trimmed()
                                    .toLongLong() +
                                1;
        QZ_FUZZ_CHECK(after.Value(section, u"Next") == QString::number(expected),
                      QStringLiteral("\"Next\" reads %1, not %2")
                          .arg(after.Value(section, u"Next").value_or(QStringLiteral("nothing")))
                          .arg(expected));
        // The record section is the number's first three characters plus "-Assigned", so
        // "ABC12345" is recorded under "ABC-Assigned".
        const QString assigned = drawn.serialNumber.left(3) + QStringLiteral("-Assigned");
        QZ_FUZZ_CHECK(after.Value(assigned, drawn.serialNumber) == record, "the number handed out is not recorded");

        // Every other entry stays, in its order: the one "Next" changed, one
        // record added.
        std::vector<ProfileEntry> kept = WithoutLines(after.Entries());
        // Drops the added record, that is every entry whose key equals the number regardless of
        // case.
        std::erase_if(
            kept, [&](const ProfileEntry& e) { return e.key.compare(drawn.serialNumber, Qt::CaseInsensitive) == 0; });
        // `read` keeps its line numbers so the old "Next" can be found by its line, while `was`
        // loses them so it can be compared.
        const std::vector<ProfileEntry> read = before.Entries();
        std::vector<ProfileEntry> was = WithoutLines(read);
        const int nextLine = before.LineOf(section, u"Next");
        // The entry on the old "Next" line takes the expected value, which turns `was` into what
        // `after` should hold.
        for (std::size_t i = 0; i < was.size(); ++i) {
            if (read[i].line == nextLine)
                was[i].value = QString::number(expected);
        }
        // A line of 0 means the section had no "Next", so the draw must have added one.
        if (nextLine == 0) {
            // The new "Next" is the first of its section.
            const auto added = std::find_if(kept.begin(), kept.end(), [&](const ProfileEntry& e) {
                return e.key.compare(QStringLiteral("Next"), Qt::CaseInsensitive) == 0 &&
                       e.section.compare(section, Qt::CaseInsensitive) == 0;
            });
            // Removes the first case-insensitive "Next" of the section, which is the entry the
            // draw added.
            if (added != kept.end())
                kept.erase(added);
        }
        // The vectors compare in order, so a moved or reordered entry fails as well as a changed
        // one.
        QZ_FUZZ_CHECK(kept == was,
                      QStringLiteral("a draw changed other entries of the list:\n  before: %1\n  after:  %2")
                          .arg(Show(was), Show(kept)));
        // The file as written becomes the starting point for the second draw.
        bytes = now;
    }
    // The file is removed so that the next input starts with no list.
    QFile::remove(path);
}

}  // namespace qz::fuzz
