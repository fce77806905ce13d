/*
 * Turns the simulator's command line into a SimConfig. A table of options, each with a name, a
 * value name and a function that applies its values, is built by Options; AddSimOptions registers
 * --model and every table entry with a QCommandLineParser, and after the parser has processed the
 * arguments SimConfigFromOptions starts from the chosen model's defaults and applies each option
 * that was set. Helpers read decimal or hexadecimal numbers, number pairs and bootloader regions,
 * and load a script file as the words the board starts with. The first refused value ends parsing
 * with a message naming the option.
 */
#include "sim/SimOptions.h"

#include "core/models/ModelTraits.h"
#include "core/scripts/ScriptFile.h"
#include "core/scripts/ScriptWord.h"

#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace qz {

namespace {

// One command-line option: it is registered by name and value name, and SimConfigFromOptions calls
// apply with every value given for it, in the order they appeared.
struct SimOption {
    QString name;
    QString valueName;  // empty: a flag
    QString description;
    // Applies the option's values; false with the reason in the message.
    std::function<bool(const QStringList& values, SimConfig& config, QString& why)> apply;
};

// Reads decimal, or hexadecimal after a 0x prefix in either case, ignoring surrounding blanks;
// reading into 64 bits lets values past max be refused before narrowing, so "70000" with max 60000
// gives nothing and "0x1F" gives 31.
std::optional<quint32> Number(const QString& text, quint32 max)
{
    bool ok = false;
    const QString t = text.trimmed();
    const quint64 v =
        t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? t.mid(2).toULongLong(&ok, 16) : t.toULongLong(&ok, 10);
    if (!ok || v > max)
        return std::nullopt;
    return static_cast<quint32>(v);
}

// Always reads hexadecimal, with or without a 0x prefix, so "F2" and "0xf2" both give 242; empty
// text, a stray character or a value above max gives nothing.
std::optional<quint32> HexNumber(const QString& text, quint32 max)
{
    QString t = text.trimmed();
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        t = t.mid(2);
    bool ok = false;
    const quint64 v = t.toULongLong(&ok, 16);
    if (!ok || v > max)
        return std::nullopt;
    return static_cast<quint32>(v);
}

// A script file's record in the byte order the board is sent it.
QByteArray StoredWord(ScriptWordForm form, const QByteArray& record)
{
    // The record is read as raw bytes and each case reads exactly its form's word size, 4, 5 or 8
    // bytes, so the caller must pass at least that many.
    const auto* b = reinterpret_cast<const std::uint8_t*>(record.constData());
    const auto bytes = [](const auto& array) {
        return QByteArray(reinterpret_cast<const char*>(array.data()), static_cast<qsizetype>(array.size()));
    };
    // Each case decodes the word in file byte order and encodes it again in store order.
    switch (form) {
    case ScriptWordForm::Word32:
        return bytes(
            WordBytes32(Word32FromBytes(std::span<const std::uint8_t, 4>(b, 4), WordPlace::File), WordPlace::Store));
    case ScriptWordForm::Word40:
        return bytes(
            WordBytes40(Word40FromBytes(std::span<const std::uint8_t, 5>(b, 5), WordPlace::File), WordPlace::Store));
    case ScriptWordForm::Word64:
    // Word64 and WordQZ2 both leave the switch and take the 8-byte conversion below.
    case ScriptWordForm::WordQZ2: break;
    }
    return bytes(
        WordBytes64(Word64FromBytes(std::span<const std::uint8_t, 8>(b, 8), WordPlace::File), WordPlace::Store));
}

// Replaces the configured start script with the words of a script file, read with the model's word
// size and limited to the script memory configured so far.
bool LoadStoredScript(const QString& path, SimConfig& config, QString& why)
{
    const ModelTraits& row = ModelTraits::Of(config.model);
    const int memory = config.identity.scriptMemoryWords;
    const ScriptFileRead read = ReadScriptFile(path, row.WordBytes(), memory);
    if (!read.ok) {
        why = read.error;
        return false;
    }
    // A file holding more records than the memory takes, or a partial word at its end, is refused
    // rather than cut short.
    if (read.moreRecords || read.trailingBytes != 0) {
        why = QStringLiteral("expects a script file of whole %1-byte words that fits the script memory (%2 words)")
                  .arg(row.WordBytes())
                  .arg(memory);
        return false;
    }
    // Cleared only after every check has passed, so a refused file leaves the earlier words in
    // place.
    config.identity.storedScript.clear();
    // Word i is the size bytes starting at i times size; for a 5-byte model, word 2 is bytes 10 to
    // 14. The qsizetype cast keeps the product wide.
    for (int i = 0; i < read.recordCount; ++i)
        config.identity.storedScript.append(
            StoredWord(row.wordForm, read.records.mid(static_cast<qsizetype>(i) * row.WordBytes(), row.WordBytes())));
    return true;
}

// An option taking one number from `min` to `max` into a field.
template <typename Field>
SimOption NumberOption(const char* name, const char* description, quint32 max, Field field, quint32 min = 0)
{
    // The value name is always N, and only the last value counts when the option is given more
    // than once.
    return {QLatin1String(name), QStringLiteral("N"), QLatin1String(description),
            [min, max, field](const QStringList& values, SimConfig& config, QString& why) {
                const auto v = Number(values.last(), max);
                // The minimum is checked after the maximum, so with min 1 and max 4 the values 0
                // and 5 get the same message.
                if (!v || *v < min) {
                    why = QStringLiteral("expects a number from %1 to %2").arg(min).arg(max);
                    return false;
                }
                field(config, *v);
                return true;
            }};
}

// Two numbers joined by `separator` ("3.14", "2:40").
std::optional<std::pair<quint32, quint32>> NumberPair(const QString& text, QChar separator, quint32 maxFirst,
                                                      quint32 maxSecond)
{
    // Exactly one separator is allowed: "1.2.3" splits into three parts and is refused. Each part
    // goes through Number, so "0x10:500" means 16 and 500.
    const QStringList parts = text.split(separator);
    if (parts.size() != 2)
        return std::nullopt;
    const auto first = Number(parts[0], maxFirst);
    const auto second = Number(parts[1], maxSecond);
    if (!first || !second)
        return std::nullopt;
    return std::pair{*first, *second};
}

// Each field may be decimal or 0x hexadecimal, as in 1:0x1000:0x1F000; the type is accepted as any
// byte value, not only the three region types.
bool ParseRegion(const QString& text, BootRegion& region)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 3)
        return false;
    const auto type = Number(parts[0], 0xFF);
    const auto start = Number(parts[1], 0xFFFFFFFF);
    const auto length = Number(parts[2], 0x1000000);  // 16 MiB at most: the simulator keeps the bytes
    if (!type || !start || !length)
        return false;
    region = {static_cast<std::uint8_t>(*type), *start, *length};
    return true;
}

// Built afresh on each call. Its order is the order in which SimConfigFromOptions applies options,
// whatever their order on the command line, and the order help lists them after --model.
std::vector<SimOption> Options()
{
    using C = SimConfig&;
    std::vector<SimOption> o;
    // Identity.
    o.push_back({QStringLiteral("serial"), QStringLiteral("TEXT"),
                 QStringLiteral("Serial number the board reports (1 to 16 characters)."),
                 [](const QStringList& v, C c, QString& why) {
                     const QString s = v.last();
                     // For pure ASCII text the Latin-1 and UTF-8 encodings are the same bytes; any
                     // other character makes them differ, so this comparison refuses it.
                     if (s.isEmpty() || s.size() > 16 || s.toLatin1() != s.toUtf8()) {
                         why = QStringLiteral("expects 1 to 16 ASCII characters");
                         return false;
                     }
                     c.identity.serialNumber = s;
                     return true;
                 }});
    o.push_back({QStringLiteral("firmware"), QStringLiteral("MAJOR.MINOR"), QStringLiteral("Firmware version."),
                 [](const QStringList& v, C c, QString& why) {
                     const auto version = NumberPair(v.last(), QLatin1Char('.'), 0xFF, 0xFF);
                     if (!version) {
                         why = QStringLiteral("expects MAJOR.MINOR, each 0 to 255");
                         return false;
                     }
                     c.identity.firmwareMajor = static_cast<std::uint8_t>(version->first);
                     c.identity.firmwareMinor = static_cast<std::uint8_t>(version->second);
                     return true;
                 }});
    o.push_back({QStringLiteral("firmware-date"), QStringLiteral("YYYY-MM-DD"),
                 QStringLiteral("Firmware date (2017-01-01 to 2196-06-06)."),
                 [](const QStringList& v, C c, QString& why) {
                     const QDate d = QDate::fromString(v.last(), Qt::ISODate);
                     // An unparsable date fails isValid. Days are counted from 2017-01-01 and must
                     // fit 16 bits, which is why the range ends 0xFFFF days later.
                     const qint64 days = QDate(2017, 1, 1).daysTo(d);
                     if (!d.isValid() || days < 0 || days > 0xFFFF) {
                         why = QStringLiteral("expects a date from 2017-01-01 to 2196-06-06");
                         return false;
                     }
                     c.identity.firmwareDate = d;
                     return true;
                 }});
    o.push_back(NumberOption("build", "Firmware build number (three bytes).", 0xFFFFFF,
                             [](C c, quint32 v) { c.identity.build = v; }));
    o.push_back({QStringLiteral("no-date-build"),
                 {},
                 QStringLiteral("Answer the firmware version without date and build."),
                 [](const QStringList&, C c, QString&) {
                     // A flag carries no value; being given at all switches the board to the short
                     // version reply.
                     c.identity.firmwareDateAndBuild = false;
                     return true;
                 }});
    o.push_back(NumberOption("api-level", "Firmware API level.", 0xFF,
                             [](C c, quint32 v) { c.identity.apiLevelFw = static_cast<std::uint8_t>(v); }));
    o.push_back(NumberOption("btle-api-level", "Bluetooth LE API level (0: no Bluetooth).", 0xFF,
                             [](C c, quint32 v) { c.identity.apiLevelBtle = static_cast<std::uint8_t>(v); }));
    o.push_back(NumberOption("config-one",
                             "ConfigONE at start (bit0 script, bit1 script auto start, bit2 status "
                             "LED, bit3 LEDs auto start, bit4 Bluetooth, bit5 motor auto start).",
                             0xFF, [](C c, quint32 v) { c.identity.configOne = static_cast<std::uint8_t>(v); }));
    o.push_back(NumberOption("config-two", "ConfigTWO at start (bit0 flash drive, bit1 MP3 player).", 0xFF,
                             [](C c, quint32 v) { c.identity.configTwo = static_cast<std::uint8_t>(v); }));
    o.push_back(NumberOption("script-memory", "Script memory in words.", 0xFFFF,
                             [](C c, quint32 v) { c.identity.scriptMemoryWords = static_cast<int>(v); }));
    // After --script-memory: the file must fit the memory it sets.
    o.push_back({QStringLiteral("script"), QStringLiteral("FILE.spt"),
                 QStringLiteral("Start with this script file stored, as the model's editor stores it."),
                 [](const QStringList& v, C c, QString& why) { return LoadStoredScript(v.last(), c, why); }});
    o.push_back({QStringLiteral("led-driver"), QStringLiteral("CHIP"),
                 QStringLiteral("LED driver chip: lp5569 or lp55231."), [](const QStringList& v, C c, QString& why) {
                     // Chip names are compared without case, so LP55231 is accepted too.
                     const QString chip = v.last().toLower();
                     if (chip != QLatin1String("lp5569") && chip != QLatin1String("lp55231")) {
                         why = QStringLiteral("expects lp5569 or lp55231");
                         return false;
                     }
                     c.identity.ledDriver =
                         chip == QLatin1String("lp5569") ? LedDriverChip::LP5569 : LedDriverChip::LP55231;
                     return true;
                 }});
    o.push_back({QStringLiteral("board-text"), QStringLiteral("TEXT"),
                 QStringLiteral("Board type text instead of the model's own."),
                 [](const QStringList& v, C c, QString& why) {
                     // The limit counts characters. An empty text is accepted and, through
                     // EffectiveBoardTypeText, means the model's own text.
                     if (v.last().size() > 50) {
                         why = QStringLiteral("expects at most 50 characters");
                         return false;
                     }
                     c.identity.boardTypeText = v.last();
                     return true;
                 }});
    // Each id replaces only its own half of the model's default pair from DefaultSimConfig; the
    // other half keeps its default.
    o.push_back(NumberOption("vid", "USB vendor id.", 0xFFFF,
                             [](C c, quint32 v) { c.identity.usbIds.vendorId = static_cast<std::uint16_t>(v); }));
    o.push_back(NumberOption("pid", "USB product id.", 0xFFFF,
                             [](C c, quint32 v) { c.identity.usbIds.productId = static_cast<std::uint16_t>(v); }));
    // Bootloader.
    o.push_back({QStringLiteral("boot-region"), QStringLiteral("TYPE:START:LENGTH"),
                 QStringLiteral("Bootloader memory region (repeatable, up to 6; replaces the defaults). Types: 1 "
                                "program, 2 EEPROM, 3 configuration."),
                 [](const QStringList& v, C c, QString& why) {
                     // All values of the repeated option arrive together, so the count is checked
                     // before any is parsed: a seventh region refuses the whole option.
                     if (v.size() > BOOT_MAX_REGIONS) {
                         why = QStringLiteral("takes at most %1 regions").arg(BOOT_MAX_REGIONS);
                         return false;
                     }
                     // The default regions go as soon as the option is given; if a later value is
                     // refused, SimConfigFromOptions discards the whole configuration.
                     c.boot.regions.clear();
                     for (const QString& text : v) {
                         BootRegion region;
                         if (!ParseRegion(text, region)) {
                             why = QStringLiteral("expects TYPE:START:LENGTH, not \"%1\"").arg(text);
                             return false;
                         }
                         c.boot.regions.append(region);
                     }
                     return true;
                 }});
    o.push_back(NumberOption(
        "boot-bytes-per-address", "Bootloader bytes per address (1 to 4).", 4,
        [](C c, quint32 v) { c.boot.bytesPerAddress = static_cast<std::uint8_t>(v); }, 1));
    // Capped at BOOT_DATA_FIELD, the data bytes one request or reply carries.
    o.push_back(NumberOption(
        "boot-packet-size", "Bootloader data bytes per packet (1 to 58).", BOOT_DATA_FIELD,
        [](C c, quint32 v) { c.boot.packetDataSize = static_cast<std::uint8_t>(v); }, 1));
    o.push_back(NumberOption("boot-version-flag", "Version flag of the bootloader's query reply.", 0xFF,
                             [](C c, quint32 v) { c.boot.versionFlag = static_cast<std::uint8_t>(v); }));
    // Faults.
    o.push_back(NumberOption("latency", "Milliseconds before every reply.", 60000,
                             [](C c, quint32 v) { c.faults.replyLatencyMs = static_cast<int>(v); }));
    o.push_back(NumberOption("drop-reply", "Never send the Nth reply.", 0x7FFFFFFF,
                             [](C c, quint32 v) { c.faults.dropReply = static_cast<int>(v); }));
    o.push_back({QStringLiteral("delay-reply"), QStringLiteral("N:MS"),
                 QStringLiteral("Hold the Nth reply (and those behind it) MS milliseconds longer."),
                 [](const QStringList& v, C c, QString& why) {
                     // For "5:200" N is 5 and MS is 200; either part may be written in hexadecimal
                     // with 0x, and MS above 60000 is refused.
                     const auto delay = NumberPair(v.last(), QLatin1Char(':'), 0x7FFFFFFF, 60000);
                     if (!delay) {
                         why = QStringLiteral("expects N:MS");
                         return false;
                     }
                     c.faults.delayReply = static_cast<int>(delay->first);
                     c.faults.delayReplyMs = static_cast<int>(delay->second);
                     return true;
                 }});
    o.push_back(NumberOption("nak", "Refuse the Nth stored script word with NAK.", 0x7FFFFFFF,
                             [](C c, quint32 v) { c.faults.nakStore = static_cast<int>(v); }));
    o.push_back({QStringLiteral("nak-all"),
                 {},
                 QStringLiteral("Refuse every stored script word with NAK."),
                 [](const QStringList&, C c, QString&) {
                     c.faults.nakAll = true;
                     return true;
                 }});
    o.push_back(NumberOption("drop-ack", "Lose the answer to the Nth stored script word (the word is kept).",
                             0x7FFFFFFF, [](C c, quint32 v) { c.faults.dropAck = static_cast<int>(v); }));
    o.push_back({QStringLiteral("late-ack"), QStringLiteral("N:MS"),
                 QStringLiteral("Answer the Nth stored script word MS milliseconds late (the word is kept)."),
                 [](const QStringList& v, C c, QString& why) {
                     const auto late = NumberPair(v.last(), QLatin1Char(':'), 0x7FFFFFFF, 60000);
                     if (!late) {
                         why = QStringLiteral("expects N:MS");
                         return false;
                     }
                     c.faults.lateAck = static_cast<int>(late->first);
                     c.faults.lateAckMs = static_cast<int>(late->second);
                     return true;
                 }});
    o.push_back({QStringLiteral("lose-at-store"), QStringLiteral("N:MS"),
                 QStringLiteral("Leave the bus (and the terminal) MS milliseconds after the Nth stored script word, "
                                "without answering it."),
                 [](const QStringList& v, C c, QString& why) {
                     const auto lose = NumberPair(v.last(), QLatin1Char(':'), 0x7FFFFFFF, 60000);
                     if (!lose) {
                         why = QStringLiteral("expects N:MS");
                         return false;
                     }
                     c.faults.loseAtStore = static_cast<int>(lose->first);
                     c.faults.loseAfterMs = static_cast<int>(lose->second);
                     return true;
                 }});
    o.push_back({QStringLiteral("garbage"), QStringLiteral("HEX"),
                 QStringLiteral("Bytes sent before every reply frame, e.g. 41420D."),
                 [](const QStringList& v, C c, QString& why) {
                     // QByteArray::fromHex skips characters that are not hex digits, so the bytes
                     // are turned back into hex and compared without case: "41ZZ" decodes to one
                     // byte, re-encodes as "41" and is refused.
                     const QByteArray hex = v.last().toLatin1();
                     const QByteArray bytes = QByteArray::fromHex(hex);
                     if (hex.isEmpty() || hex.size() % 2 != 0 || bytes.toHex().toUpper() != hex.toUpper()) {
                         why = QStringLiteral("expects pairs of hexadecimal digits");
                         return false;
                     }
                     c.faults.garbage = bytes;
                     return true;
                 }});
    o.push_back({QStringLiteral("chatter"), QStringLiteral("MS:TEXT"),
                 QStringLiteral("Print TEXT and a line end between frames every MS milliseconds."),
                 [](const QStringList& v, C c, QString& why) {
                     // Split at the first colon, so TEXT may itself hold colons: "500:ready: ok"
                     // gives 500 ms and "ready: ok". A missing colon gives -1 and a leading one 0,
                     // and both are refused.
                     const qsizetype colon = v.last().indexOf(QLatin1Char(':'));
                     bool ok = false;
                     const int ms = v.last().left(colon).toInt(&ok);
                     if (colon <= 0 || !ok || ms < 1 || ms > 60000) {
                         why = QStringLiteral("expects MS:TEXT, MS from 1 to 60000");
                         return false;
                     }
                     c.faults.chatterMs = ms;
                     // The line end is added here, so the board always prints whole lines.
                     c.faults.chatter = v.last().mid(colon + 1).toUtf8() + "\r\n";
                     return true;
                 }});
    o.push_back(NumberOption("split", "Cut reply frames after every N bytes (serial chunks, or two USB reports).", 63,
                             [](C c, quint32 v) { c.faults.splitAt = static_cast<int>(v); }));
    o.push_back(NumberOption("unplug-at", "Leave the bus at the Nth packet from the PC.", 0x7FFFFFFF,
                             [](C c, quint32 v) { c.faults.unplugAtPacket = static_cast<int>(v); }));
    o.push_back({QStringLiteral("ignore"), QStringLiteral("CODE"),
                 QStringLiteral("Never answer requests with this hexadecimal code (repeatable)."),
                 [](const QStringList& v, C c, QString& why) {
                     // Each value is checked and appended in turn; a bad one stops the option, and
                     // codes already appended go with the discarded configuration.
                     for (const QString& text : v) {
                         const auto code = HexNumber(text, 0xFF);
                         if (!code) {
                             why = QStringLiteral("expects a hexadecimal code such as F2, not \"%1\"").arg(text);
                             return false;
                         }
                         c.faults.ignoredCodes.append(static_cast<std::uint8_t>(*code));
                     }
                     return true;
                 }});
    o.push_back({QStringLiteral("repeat-reply"), QStringLiteral("CODE:MS"),
                 QStringLiteral("Answer requests with this hexadecimal code a second time, MS milliseconds after "
                                "the first answer (repeatable)."),
                 [](const QStringList& v, C c, QString& why) {
                     for (const QString& text : v) {
                         const QStringList parts = text.split(QLatin1Char(':'));
                         // A value without exactly one colon gets neither part, so "F7" alone or
                         // "F7:5:6" is refused. The code is hexadecimal and the delay decimal or
                         // 0x hex: "F7:500" is code 247, repeated after 500 ms.
                         const auto code = parts.size() == 2 ? HexNumber(parts[0], 0xFF) : std::nullopt;
                         const auto delay = parts.size() == 2 ? Number(parts[1], 60000) : std::nullopt;
                         if (!code || !delay) {
                             why = QStringLiteral("expects CODE:MS such as F7:500, not \"%1\"").arg(text);
                             return false;
                         }
                         c.faults.repeatedReplies.append({static_cast<std::uint8_t>(*code), static_cast<int>(*delay)});
                     }
                     return true;
                 }});
    o.push_back(NumberOption("boot-silent-from", "The bootloader answers no request from the Nth on.", 0x7FFFFFFF,
                             [](C c, quint32 v) { c.faults.bootSilentFrom = static_cast<int>(v); }));
    // Any 32-bit address is accepted; the optional field gets a value only when the option is
    // given, so without it no address reads back inverted.
    o.push_back(NumberOption("flip-flash", "The bootloader flash byte at this address reads back inverted.", 0xFFFFFFFF,
                             [](C c, quint32 v) { c.faults.flipFlashAddress = v; }));
    o.push_back(NumberOption("reattach-delay", "Milliseconds off the bus on a restart.", 60000,
                             [](C c, quint32 v) { c.faults.reattachDelayMs = static_cast<int>(v); }));
    return o;
}

}  // namespace

// --model is registered apart from the table because SimConfigFromOptions reads it first to pick
// the defaults. Table entries with an empty value name become flags.
void AddSimOptions(QCommandLineParser& parser)
{
    parser.addOption({QStringLiteral("model"),
                      QStringLiteral("Board model: %1.").arg(ModelTraits::CliNames(", ", " or ")),
                      QStringLiteral("MODEL")});
    for (const SimOption& option : Options()) {
        if (option.valueName.isEmpty())
            parser.addOption({option.name, option.description});
        else
            parser.addOption({option.name, option.description, option.valueName});
    }
}

// Names without dashes, --model first and then the table's order: the same names AddSimOptions
// registers.
QStringList SimOptionNames()
{
    QStringList names{QStringLiteral("model")};
    for (const SimOption& option : Options())
        names << option.name;
    return names;
}

// error must point somewhere whenever the model is unknown or an option is refused, since it is
// written without a check; on success it is left untouched.
std::optional<SimConfig> SimConfigFromOptions(const QCommandLineParser& parser, QString* error)
{
    const auto model = SimModelFromName(parser.value(QStringLiteral("model")));
    if (!model) {
        *error = QStringLiteral("--model expects ") + ModelTraits::CliNames(", ", " or ");
        return std::nullopt;
    }
    // Defaults first, then only the options that were set, so an option not given never touches a
    // default.
    SimConfig config = DefaultSimConfig(*model);
    for (const SimOption& option : Options()) {
        if (!parser.isSet(option.name))
            continue;
        QString why;
        // values() hands over every occurrence. The first refusal ends parsing with a message such
        // as "--split expects a number from 0 to 63".
        if (!option.apply(parser.values(option.name), config, why)) {
            *error = QStringLiteral("--%1 %2").arg(option.name, why);
            return std::nullopt;
        }
    }
    return config;
}

}  // namespace qz
