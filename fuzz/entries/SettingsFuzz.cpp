// A settings file as the program reads it at start, then "HEX File Dir"
// stored the way the upgrade window stores a chosen folder: the folder reads
// back, every other line of the file stays as it was, in the file's own
// encoding, and a damaged file is left alone.

#include "FuzzCheck.h"
#include "FuzzScratch.h"
#include "FuzzTargets.h"

#include "core/common/KnownDevices.h"
#include "core/common/ProfileFile.h"
#include "core/common/Settings.h"

#include <QDir>
#include <QFile>

namespace qz::fuzz {

namespace {

// Everything that one load yields: the values, the problem texts, the known device entries and the
// slot positions copied from KnownDevices.
struct Read {
    SettingsValues values;
    QStringList problems;
    QList<HidSlotInfo> devices;
    std::array<int, HID_SLOT_ARRAY_SIZE> slotPositions{};
};

// Devices are compared in order by VID, PID and Info only.
bool SameDevices(const QList<HidSlotInfo>& a, const QList<HidSlotInfo>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].VID != b[i].VID || a[i].PID != b[i].PID || a[i].Info != b[i].Info)
            return false;
    }
    return true;
}

// A fresh Settings and KnownDevices are built on each call, so every load reads the file anew; a
// slot count outside 0 to MAX_HID_SLOTS fails at once.
Read Load(const QString& folder)
{
    Settings settings(folder, QString());
    KnownDevices devices;
    Read read;
    read.problems = settings.LoadSettings(devices);
    read.values = settings.Values();
    read.devices = devices.Entries();
    read.slotPositions = devices.HidListIndex;
    QZ_FUZZ_CHECK(read.values.HidSlotCount >= 0 && read.values.HidSlotCount <= MAX_HID_SLOTS,
                  QStringLiteral("%1 model slotPositions").arg(read.values.HidSlotCount));
    return read;
}

// Lists changes in the HID count and five text settings, and an empty result means they agree;
// HexFileDir is left out because storing it is meant to change it.
QString Differences(const SettingsValues& a, const SettingsValues& b)
{
    QStringList out;
    if (a.HidSlotCount != b.HidSlotCount)
        out << QStringLiteral("HID Count %1 -> %2").arg(a.HidSlotCount).arg(b.HidSlotCount);
    const auto text = [&out](const char* key, const QString& x, const QString& y) {
        if (x != y)
            out << QStringLiteral("%1 \"%2\" -> \"%3\"").arg(QLatin1String(key), x, y);
    };
    text("Debug Window", a.DebugWindow, b.DebugWindow);
    text("Debug Access Code", a.DebugAccessCode, b.DebugAccessCode);
    text("Vendor ID", a.VendorID, b.VendorID);
    text("Alternate Vendor ID", a.AlternateVendorID, b.AlternateVendorID);
    text("Serial Number List", a.SerialNumberList, b.SerialNumberList);
    return out.join(QStringLiteral("; "));
}

}  // namespace

void SettingsFile(Input input)
{
    const QString folder = ScratchPath(QStringLiteral("settings"));
    // The folder has to exist before the file is written into it.
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(SETTINGS_FILE_NAME);
    const QByteArray file(reinterpret_cast<const char*>(input.data()), static_cast<qsizetype>(input.size()));
    WriteScratchFile(path, file);

    // The file is read twice to check that loading alone gives the same values and problems each
    // time.
    const Read before = Load(folder);
    const Read twice = Load(folder);
    QZ_FUZZ_CHECK(Differences(before.values, twice.values).isEmpty() && before.problems == twice.problems,
                  "reading the same settings twice gives different values");

    // The folder name holds brackets, '=', ';', '#' and spaces, characters that INI-style files
    // commonly treat as syntax, so reading it back shows whether the store kept them.
    const QString dir = QStringLiteral("/firmware/Zorvel [new]; release=2 #1");
    // A separate Settings object loads first, as the program does at start, before the store.
    Settings settings(folder, QString());
    KnownDevices devices;
    settings.LoadSettings(devices);
    QString error;
    if (!settings.WriteHEXFileDir(dir, &error)) {
        // Refused (a file that would not read back as it reads): said, and
        // the file is as it was.
        QZ_FUZZ_CHECK(!error.isEmpty(), "storing HEX File Dir failed without a word");
        QZ_FUZZ_CHECK(ReadScratchFile(path) == file, QStringLiteral("a refused store changed the file: %1").arg(error));
        return;
    }

    // The store succeeded, so the original file must have parsed whole.
    const ProfileFile was = ProfileFile::FromBytes(file);
    const ProfileFile now = ProfileFile::FromBytes(ReadScratchFile(path));
    QZ_FUZZ_CHECK(was.IsWhole(), QStringLiteral("stored into a file damaged at %1").arg(was.DamageText()));
    QZ_FUZZ_CHECK(KeepsProfileEncoding(was.Encoding(), now.Encoding()),
                  QStringLiteral("the file changed its encoding from %1 to %2")
                      .arg(ProfileEncodingName(was.Encoding()), ProfileEncodingName(now.Encoding())));
    // Removes the "HEX File Dir" entry by its line and zeroes the line numbers, so an inserted
    // line that shifts the entries after it still compares equal.
    const auto others = [](const ProfileFile& profile) {
        std::vector<ProfileEntry> entries = profile.Entries();
        const int line = profile.LineOf(u"Setup", u"HEX File Dir");
        std::erase_if(entries, [line](const ProfileEntry& e) { return e.line == line; });
        for (ProfileEntry& e : entries)
            e.line = 0;
        return entries;
    };
    QZ_FUZZ_CHECK(others(was) == others(now), "storing HEX File Dir changed other lines of the file");

    // A fresh load, so the value is read from the file and not from the object that stored it.
    const Read after = Load(folder);
    QZ_FUZZ_CHECK(after.values.HexFileDir == dir,
                  QStringLiteral("HEX File Dir reads back as \"%1\"").arg(after.values.HexFileDir));
    const QString changed = Differences(before.values, after.values);
    // Percent-encoding keeps space, '=', '[' and ']' readable in the message while escaping every
    // other byte that is not plain text.
    QZ_FUZZ_CHECK(changed.isEmpty() && SameDevices(before.devices, after.devices) &&
                      before.slotPositions == after.slotPositions,
                  QStringLiteral("storing HEX File Dir changed other settings: %1\n  file: %2")
                      .arg(changed, QString::fromLatin1(file.toPercentEncoding(" =[]"))));
    QFile::remove(path);
}

}  // namespace qz::fuzz
