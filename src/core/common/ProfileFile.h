#pragma once

// A profile-format file (.INI: sections, key=value lines, ';' comments) read
// the way the Windows profile reader reads it, because Windows stations
// write the settings file and share the serial-number list: the encoding by
// its byte-order mark, else UTF-8 or the Windows code page
// (ProfileEncoding.h); names compared without regard to case; blanks around
// names and values and one pair of surrounding quotes dropped; the first
// section of a name and the first of duplicate keys win; CR LF and LF.
//
// Written back, the file keeps its encoding, its line ends and every line
// byte for byte except the one a change replaces (a new key goes at the end
// of its section, a new section at the end of the file). A file that cannot
// be read whole as written (a NUL byte, bytes that are not its encoding, a
// section line without its closing bracket) is damaged: it is read as far
// as it goes, and never written back.

#include "core/common/ProfileEncoding.h"
#include "core/common/ProfileLine.h"
#include "core/common/SaveFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

namespace qz {

struct ProfileDamage {
    int line = 0;  // 1-based
    QString what;
};

struct ProfileRead;

// One key=value line as read.
struct ProfileEntry {
    QString section;  // as the file spells it; empty before the first section
    QString key;
    QString value;
    int line = 0;

    bool operator==(const ProfileEntry&) const = default;
};

struct ProfileSection {
    QString name;
    int line = 0;
};

class ProfileFile {
public:
    // A settings file or list this large is not one.
    static constexpr qint64 MAX_BYTES = qint64{64} * 1024 * 1024;

    // An empty profile, as for a file that does not exist yet: ASCII, the
    // platform's line ends.
    ProfileFile();
    static ProfileFile FromBytes(QByteArray bytes);
    // Reads `path`; a missing file is an empty profile.
    static ProfileRead Read(const QString& path);

    ProfileEncoding Encoding() const { return encoding_; }
    bool IsWhole() const { return damage_.empty(); }
    const std::vector<ProfileDamage>& Damage() const { return damage_; }
    // "line 12: a NUL byte" for the first damage found; empty when whole.
    QString DamageText() const;

    // The value the Windows reader gives; empty when the key is absent.
    std::optional<QString> Value(QStringView section, QStringView key) const;
    QString Value(QStringView section, QStringView key, const QString& fallback) const;
    // The 1-based line Value reads, 0 when absent.
    int LineOf(QStringView section, QStringView key) const;
    // The first line holding `key` in any section (duplicates and damaged
    // sections included), 0 when none.
    int LineOfKeyAnywhere(QStringView key) const;
    // Every key=value line, in file order.
    std::vector<ProfileEntry> Entries() const;
    std::vector<ProfileSection> Sections() const;

    // Sets the first `key` of `section`. False, with the reason, when the
    // value cannot be a line of this file (a line break, a NUL, a character
    // its encoding lacks).
    bool SetValue(QStringView section, QStringView key, const QString& value, QString* why);

    // The file as it is now, edits included.
    QByteArray Bytes() const;
    // Reads the edited file back: empty when every value set reads back as
    // set and nothing else changed, else what went wrong.
    QString CheckReadsBack() const;

    // Writes the file whole in place of `path` through the one save path.
    // Refused when the file is damaged or would not read back; `failedAt`
    // tells the step a refused save stopped at (None: before writing).
    bool Save(const QString& path, QString* error, SaveStep* failedAt = nullptr) const;

private:
    // A file is at most MAX_BYTES long: its offsets fit 32 bits.
    struct Line {
        std::int32_t start = 0;        // in bytes_, while the line is as read
        std::int32_t size = 0;         // bytes, line end included
        std::int32_t contentSize = 0;  // bytes without the line end, as read
        std::int32_t own = -1;         // index in owned_ once replaced or added
        std::int32_t section = -1;     // index in sections_; -1 before the first section
        // As read: in the file's units (bytes, or UTF-16 units); once
        // replaced or added: in characters of its own text.
        ProfileLineFields fields;
    };
    struct Owned {
        QByteArray bytes;  // line end included
        QString text;      // without the line end
    };
    struct Section {
        QString name;
        int header = 0;  // line index
    };
    struct Change {
        QString section;
        QString key;
        QString value;
    };

    void Parse();
    // The file as it would be written: pieces of whole lines (after the
    // byte-order mark), without copying them into one.
    std::vector<QByteArrayView> Pieces() const;
    QString ReadBack(const std::vector<QByteArrayView>& pieces) const;
    void AddDamage(int index, const QString& what);
    QString Decoded(const Line& line, qsizetype at, qsizetype length) const;
    QString TextOf(const Line& line) const;
    QString KeyOf(const Line& line) const;
    QString ValueOf(const Line& line) const;
    bool KeyIs(const Line& line, QStringView key) const;
    QByteArrayView LineBytes(const Line& line) const;
    int FindSection(QStringView name) const;
    int SectionEnd(int section) const;
    int FindEntry(int section, QStringView key) const;
    int EntryCount() const;
    std::optional<QByteArray> Encode(const QString& text, QString* why);
    int Own(QByteArray bytes, QString text);
    void EndLastLine();
    void InsertLine(int index, const Line& line);

    QByteArray bytes_;
    ProfileEncoding encoding_ = ProfileEncoding::Ascii;
    int bomBytes_ = 0;
    bool endsCrLf_ = false;
    std::vector<Line> lines_;
    std::vector<Section> sections_;
    std::vector<Owned> owned_;
    std::vector<ProfileDamage> damage_;
    std::vector<Change> changes_;
    int entriesRead_ = 0;
    int entriesAdded_ = 0;
};

struct ProfileRead {
    ProfileFile profile;
    bool exists = false;
    // Set when the file exists but cannot be read (not a regular file, too
    // large, no permission).
    QString error;
};

}  // namespace qz
