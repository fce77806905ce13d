// A serial-number list drawn from twice for one model, as a production
// station does: a refused draw changes nothing; a good one hands out a
// number of eight characters, counts "Next" up, records the number and
// keeps every other entry; one model never gets a number twice (models with
// the same header count on their own and share the record section).

#include "FuzzCheck.h"
#include "FuzzScratch.h"
#include "FuzzTargets.h"

#include "core/common/DeviceStatus.h"
#include "core/common/IniReadBack.h"
#include "core/diagnostics/SerialNumberList.h"
#include "core/diagnostics/SerialNumberText.h"

#include <QFile>

#include <map>
#include <string>
#include <utility>

namespace qz::fuzz {

namespace {

constexpr TFixtureType kModels[] = {TFixtureType::ftyQuarn1, TFixtureType::ftyQuarn2, TFixtureType::ftyGlenk1,
                                    TFixtureType::ftyQuarn3, TFixtureType::ftyGlenk2};

using Entries = std::map<std::pair<std::string, std::string>, std::string>;

// Names compare without regard to ASCII case, as in the list itself.
std::string Name(const char* text)
{
    std::string name = text;
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return name;
}

// Every section/key/value the list holds, as the list itself reads them.
Entries ReadEntries(const QByteArray& bytes)
{
    CSimpleIniA ini;
    ini.SetUnicode(true);
    ini.LoadData(bytes.constData(), static_cast<size_t>(bytes.size()));
    Entries entries;
    for (const auto& [name, values] : IniEntriesOf(ini))
        entries[{Name(name.first.c_str()), Name(name.second.c_str())}] =
            values.empty() ? std::string() : values.front();
    return entries;
}

QString Show(const Entries& entries)
{
    QStringList out;
    for (const auto& [name, value] : entries)
        out << QStringLiteral("[%1] %2=%3")
                   .arg(QString::fromStdString(name.first), QString::fromStdString(name.second),
                        QString::fromStdString(value));
    return out.join(QStringLiteral(" | "));
}

}  // namespace

void SerialNumberList(Input input)
{
    if (input.empty())
        return;
    const QString section = SerialNumberSection(kModels[input[0] % std::size(kModels)]);
    const QString path = ScratchPath(QStringLiteral("serial/SerialNumberList.INI"));
    const QByteArray file(reinterpret_cast<const char*>(input.data() + 1), static_cast<qsizetype>(input.size() - 1));
    WriteScratchFile(path, file);

    qz::SerialNumberList list(path);
    QString previous;
    QByteArray bytes = file;
    for (int draw = 0; draw < 2; ++draw) {
        const Entries before = ReadEntries(bytes);
        const QString record = QStringLiteral("station %1").arg(draw);
        const DrawnSerialNumber drawn = list.Draw(section, record);
        const QByteArray now = ReadScratchFile(path);
        if (!drawn.ok) {
            QZ_FUZZ_CHECK(!drawn.error.isEmpty(), "a draw was refused without a word");
            QZ_FUZZ_CHECK(now == bytes, QStringLiteral("a refused draw changed the list: %1").arg(drawn.error));
            break;
        }
        QZ_FUZZ_CHECK(drawn.serialNumber.size() == SERIAL_NUMBER_LENGTH && SerialNumberPayload(drawn.serialNumber),
                      QStringLiteral("handed out \"%1\"").arg(drawn.serialNumber));
        QZ_FUZZ_CHECK(drawn.serialNumber != previous,
                      QStringLiteral("%1 was handed out twice").arg(drawn.serialNumber));
        previous = drawn.serialNumber;

        Entries after = ReadEntries(now);
        const std::pair<std::string, std::string> nextKey{Name(section.toUtf8().constData()), "next"};
        const auto next = before.find(nextKey);
        const qint64 expected = (next == before.end() ? SERIAL_NUMBER_DEFAULT_NEXT
                                                      : QString::fromStdString(next->second).trimmed().toLongLong()) +
                                1;
        QZ_FUZZ_CHECK(
            after[nextKey] == std::to_string(expected),
            QStringLiteral("\"Next\" reads %1, not %2").arg(QString::fromStdString(after[nextKey])).arg(expected));
        const std::pair<std::string, std::string> assigned{
            Name((drawn.serialNumber.left(3) + "-Assigned").toUtf8().constData()),
            Name(drawn.serialNumber.toUtf8().constData())};
        QZ_FUZZ_CHECK(after[assigned] == record.toStdString(), "the number handed out is not recorded");
        after.erase(nextKey);
        after.erase(assigned);
        Entries kept = before;
        kept.erase(nextKey);
        kept.erase(assigned);
        QZ_FUZZ_CHECK(after == kept,
                      QStringLiteral("a draw changed other entries of the list:\n  before: %1\n  after:  %2")
                          .arg(Show(kept), Show(after)));
        bytes = now;
    }
    QFile::remove(path);
}

}  // namespace qz::fuzz
