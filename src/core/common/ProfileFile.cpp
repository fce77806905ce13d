/*
 * Reads a profile (.INI-style) file into an editable model that writes back, byte for byte, every
 * line it did not change. Parse detects the encoding and splits the bytes into lines with
 * ForEachLine. For each line it records the offsets, the parsed fields and the section, and it
 * notes any damage. Lines stay in bytes_; only changed or added lines get their own bytes and text
 * in owned_. Lookups take the first matching section and the first matching entry within it.
 * SetValue rewrites or inserts one line, which may move an ASCII file to Windows-1252 or UTF-8,
 * and logs the change. Save refuses damaged files, builds the output from Pieces, checks it with
 * ReadBack, and only then writes it.
 */
#include "core/common/ProfileFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace qz {

namespace {

bool IsQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

bool IsAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// A value the reader would change (blanks at either end, quotes around it)
// is written in quotes, which the reader drops.
bool NeedsQuotes(const QString& value)
{
    if (value.isEmpty())
        return false;
    // Example: a value with a leading blank such as " 9600", or one wrapped in matching quotes
    // such as 'x', gets quotes; a value with blanks only inside it does not.
    return IsProfileBlank(value.front().unicode()) || IsProfileBlank(value.back().unicode()) ||
           (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front());
}

bool HasLineBreakOrNul(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c == u'\n' || c == u'\r' || c == u'\0'; });
}

enum class AsciiMatch { Same, Differs, NotAscii };

// An ASCII `name` against a key as it lies in the file (bytes, or UTF-16
// units in the file's byte order), without decoding it. A key with other
// characters is left to the full comparison.
AsciiMatch MatchAscii(const char* p, qsizetype units, int unitBytes, bool bigEndian, QStringView name)
{
    // Only ASCII letters are folded to lower case, so the comparison ignores case for ASCII alone.
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    // When the lengths differ, same starts false and name is never indexed, but the loop still
    // runs so that a non-ASCII key is reported.
    bool same = units == name.size();
    for (qsizetype i = 0; i < units; ++i) {
        char16_t unit = static_cast<std::uint8_t>(p[i * unitBytes]);
        if (unitBytes == 2) {
            const auto next = static_cast<std::uint8_t>(p[2 * i + 1]);
            unit = static_cast<char16_t>(bigEndian ? (unit << 8) | next : (next << 8) | unit);
        }
        // Any unit at or above 0x80 hands the decision to the full comparison, even after a
        // mismatch has been seen.
        if (unit >= 0x80)
            return AsciiMatch::NotAscii;
        same = same && lower(unit) == lower(name[i].unicode());
    }
    return same ? AsciiMatch::Same : AsciiMatch::Differs;
}

// Walks the lines of data[from, body): LF or CR LF ends one (whole units
// in UTF-16); `each` gets the line's start, its size with the line end and
// without it.
template <typename Each>
void ForEachLine(const char* data, qsizetype from, qsizetype body, ProfileEncoding encoding, Each&& each)
{
    const bool wide = IsUtf16(encoding);
    const qsizetype unit = wide ? 2 : 1;
    const bool bigEndian = encoding == ProfileEncoding::Utf16BE;
    // isUnit tests whether the unit at a byte offset is exactly c. In a single-byte or UTF-8 file
    // that is the byte itself; in UTF-16 it is c in the low half and zero in the high half, placed
    // by byte order.
    const auto isUnit = [&](qsizetype at, char c) {
        if (!wide)
            return data[at] == c;
        return bigEndian ? data[at] == 0 && data[at + 1] == c : data[at] == c && data[at + 1] == 0;
    };
    qsizetype start = from;
    while (start < body) {
        // The LF byte is searched for; in UTF-16 it ends a line only as
        // the low byte of a whole unit whose high byte is 0.
        qsizetype end = start;
        while (true) {
            const void* lf = std::memchr(data + end, '\n', static_cast<std::size_t>(body - end));
            if (lf == nullptr) {
                end = body;
                break;
            }
            const qsizetype at = static_cast<const char*>(lf) - data;
            // In UTF-16 the byte found may be either half of a unit. Units start at an even
            // distance from from, which lies just after the mark. Example: big-endian LF is 00 0A
            // and is found at the odd offset, so its unit starts one byte earlier.
            const qsizetype unitStart = wide ? at - ((at - from) % 2) : at;
            if (unitStart >= start && isUnit(unitStart, '\n')) {
                end = unitStart;
                break;
            }
            // The byte is not a line-feed unit (for example the little-endian bytes 0A 01 of
            // another character), so the search resumes after it.
            end = at + 1;
        }
        const bool hasLf = end < body;
        // CR counts only as the unit just before the LF and only when it lies inside this line.
        const bool crLf = hasLf && end - unit >= start && isUnit(end - unit, '\r');
        // size includes the LF unit; a last line without one ends at body.
        const qsizetype size = (hasLf ? end + unit : end) - start;
        each(start, size, (crLf ? end - unit : end) - start, hasLf, crLf);
        // Lines follow each other without gaps, so the sizes add up to body - from.
        start += size;
    }
}

// What one line says, and why it cannot be read as written (a NUL, text
// that is not UTF-16); `scratch` holds a UTF-16 line's text meanwhile.
struct LineRead {
    ProfileLineFields fields;
    QString damage;
};
LineRead ReadLine(QByteArrayView content, ProfileEncoding encoding, std::vector<QChar>& scratch)
{
    LineRead read;
    // Single-byte and UTF-8 lines are parsed from their bytes as they lie, so their field offsets
    // count bytes.
    if (!IsUtf16(encoding)) {
        if (std::memchr(content.data(), 0, static_cast<std::size_t>(content.size())) != nullptr)
            read.damage = QCoreApplication::translate("qz::ProfileFile", "a NUL byte");
        read.fields = ParseProfileLine(content);
        return read;
    }
    // scratch is reused from line to line. UTF-16 lines are decoded into it and parsed as text, so
    // their field offsets count UTF-16 units.
    scratch.resize(static_cast<std::size_t>(content.size() / 2));
    const QStringView text(scratch.data(), DecodeProfileTextInto(scratch.data(), content, encoding));
    // isValidUtf16 catches unpaired surrogates, which the decoder passes through unchanged.
    if (text.contains(QChar(u'\0')))
        read.damage = QCoreApplication::translate("qz::ProfileFile", "a NUL character");
    else if (!text.isValidUtf16())
        read.damage = QCoreApplication::translate("qz::ProfileFile", "text that is not valid %1")
                          .arg(ProfileEncodingName(encoding));
    read.fields = ParseProfileLine(text);
    return read;
}

QString EncodingDamage(const DetectedEncoding& detected)
{
    return detected.mixed
               ? QCoreApplication::translate("qz::ProfileFile",
                                             "a byte that is not UTF-8 in a file that holds UTF-8 text (written in "
                                             "two encodings?)")
               : QCoreApplication::translate("qz::ProfileFile", "a byte that is not UTF-8");
}

}  // namespace

ProfileFile::ProfileFile()
{
#if defined(Q_OS_WIN)
    // This default stands only for a file without any line feed; otherwise Parse takes the kind of
    // line end the first line uses.
    endsCrLf_ = true;
#endif
}

ProfileFile ProfileFile::FromBytes(QByteArray bytes)
{
    ProfileFile file;
    file.bytes_ = std::move(bytes);
    file.Parse();
    return file;
}

ProfileRead ProfileFile::Read(const QString& path)
{
    ProfileRead read;
    const QFileInfo info(path);
    // A missing file is not an error: exists stays false and error stays empty.
    if (!info.exists())
        return read;
    read.exists = true;
    const QString shown = QDir::toNativeSeparators(path);
    // A device or a pipe would be waited on, or read without end.
    if (!info.isFile()) {
        read.error = QCoreApplication::translate("qz::ProfileFile", "%1 is not a regular file").arg(shown);
        return read;
    }
    // The size is checked before reading, so an oversized file is never loaded.
    if (info.size() > MAX_BYTES) {
        read.error =
            QCoreApplication::translate("qz::ProfileFile", "%1 is %2 bytes long, more than such a file can be (%3)")
                .arg(shown)
                .arg(info.size())
                .arg(MAX_BYTES);
        return read;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        read.error =
            QCoreApplication::translate("qz::ProfileFile", "%1 cannot be read: %2").arg(shown, file.errorString());
        return read;
    }
    QByteArray bytes = file.readAll();
    // readAll cannot report a failure through its return value, so the device's error state tells
    // whether the read was complete.
    if (file.error() != QFileDevice::NoError) {
        read.error =
            QCoreApplication::translate("qz::ProfileFile", "%1 cannot be read: %2").arg(shown, file.errorString());
        return read;
    }
    read.profile = FromBytes(std::move(bytes));
    return read;
}

void ProfileFile::AddDamage(int index, const QString& what)
{
    // Stored 1-based, for use as line numbers in messages.
    damage_.push_back({index + 1, what});
}

QString ProfileFile::DamageText() const
{
    if (damage_.empty())
        return {};
    // Only the first damage found is reported.
    return QCoreApplication::translate("qz::ProfileFile", "line %1: %2")
        .arg(damage_.front().line)
        .arg(damage_.front().what);
}

void ProfileFile::Parse()
{
    const DetectedEncoding detected = DetectProfileEncoding(bytes_);
    encoding_ = detected.encoding;
    bomBytes_ = detected.bomBytes;
    // Parse rebuilds everything from bytes_, so earlier lines, sections and damage are dropped.
    lines_.clear();
    sections_.clear();
    damage_.clear();

    // Lines are read where they lie (only UTF-16 lines are decoded, one at a
    // time), and keep their bytes for writing back. Room for one more line
    // than read, so a draw's new record does not move them all.
    const qsizetype unit = IsUtf16(encoding_) ? 2 : 1;
    // body drops a trailing half UTF-16 unit. Example: a 2-byte mark and 7 more bytes give body 8,
    // and the leftover byte is reported as damage below.
    const qsizetype body = bytes_.size() - ((bytes_.size() - bomBytes_) % unit);
    std::size_t lineEnds = 0;
    // This counts LF bytes across the whole buffer. In UTF-16 a 0A half of another character is
    // counted too, so the count is an upper bound on the number of lines.
    for (const char* at = bytes_.constData();
         (at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(bytes_.constEnd() - at)))) !=
         nullptr;
         ++at)
        ++lineEnds;
    lines_.reserve(lineEnds + 2);
    std::vector<QChar> scratch;
    bool eolKnown = false;
    ForEachLine(bytes_.constData(), bomBytes_, body, encoding_,
                [&](qsizetype start, qsizetype size, qsizetype contentSize, bool hasLf, bool crLf) {
                    // The first line that has an end decides between CR LF and LF for lines added
                    // later.
                    if (hasLf && !eolKnown) {
                        endsCrLf_ = crLf;
                        eolKnown = true;
                    }
                    const int index = static_cast<int>(lines_.size());
                    const LineRead read =
                        ReadLine(QByteArrayView(bytes_.constData() + start, contentSize), encoding_, scratch);
                    if (!read.damage.isEmpty())
                        AddDamage(index, read.damage);
                    // The first invalid byte is charged to the line whose bytes hold it.
                    if (detected.firstInvalid >= start && detected.firstInvalid < start + size)
                        AddDamage(index, EncodingDamage(detected));
                    Line line;
                    line.start = static_cast<std::int32_t>(start);
                    line.size = static_cast<std::int32_t>(size);
                    line.contentSize = static_cast<std::int32_t>(contentSize);
                    line.fields = read.fields;
                    // An entry belongs to the last header before it, or -1 before any header; a
                    // header line belongs to the section it opens.
                    line.section = sections_.empty() ? -1 : static_cast<int>(sections_.size()) - 1;
                    if (line.fields.kind == ProfileLineKind::Section) {
                        if (line.fields.unclosed)
                            AddDamage(index, QCoreApplication::translate("qz::ProfileFile",
                                                                         "a section name without its closing bracket"));
                        line.section = static_cast<int>(sections_.size());
                        // The section name is read from the header's key fields. Each header gets
                        // its own record here, even with a repeated name, but lookups by name
                        // reach only the first.
                        sections_.push_back({KeyOf(line), index});
                    }
                    lines_.push_back(line);
                });
    if (body < bytes_.size())
        AddDamage(static_cast<int>(lines_.empty() ? 0 : lines_.size() - 1),
                  QCoreApplication::translate("qz::ProfileFile", "the file ends in half a UTF-16 character"));
    // ReadBack expects the written file to hold entriesRead_ plus entriesAdded_ entries.
    entriesRead_ = EntryCount();
    entriesAdded_ = 0;
}

QByteArrayView ProfileFile::LineBytes(const Line& line) const
{
    // A changed line is read from its own copy; any other line from the original buffer.
    if (line.own >= 0)
        return owned_[static_cast<std::size_t>(line.own)].bytes;
    return QByteArrayView(bytes_.constData() + line.start, line.size);
}

QString ProfileFile::Decoded(const Line& line, qsizetype at, qsizetype length) const
{
    // An owned line's fields count QChar units of its own text, so mid works on them directly.
    if (line.own >= 0)
        return owned_[static_cast<std::size_t>(line.own)].text.mid(at, length);
    // at and length count units; in UTF-16 they are doubled to reach byte offsets.
    const qsizetype unit = IsUtf16(encoding_) ? 2 : 1;
    return DecodeProfileText(QByteArrayView(bytes_.constData() + line.start + at * unit, length * unit), encoding_);
}

QString ProfileFile::TextOf(const Line& line) const
{
    if (line.own >= 0)
        return owned_[static_cast<std::size_t>(line.own)].text;
    // contentSize leaves out the line end.
    return DecodeProfileText(QByteArrayView(bytes_.constData() + line.start, line.contentSize), encoding_);
}

QString ProfileFile::KeyOf(const Line& line) const
{
    return Decoded(line, line.fields.keyAt, line.fields.keyLength);
}

QString ProfileFile::ValueOf(const Line& line) const
{
    return Decoded(line, line.fields.valueAt, line.fields.valueLength);
}

bool ProfileFile::KeyIs(const Line& line, QStringView key) const
{
    // Keys are mostly ASCII: compared where they lie, without decoding.
    if (line.own < 0 && IsAscii(key)) {
        // The fast path applies only to lines still in the original buffer and to ASCII keys. A
        // key with other characters on either side falls through to SameProfileName on the decoded
        // text.
        const int unitBytes = IsUtf16(encoding_) ? 2 : 1;
        const AsciiMatch match =
            MatchAscii(bytes_.constData() + line.start + line.fields.keyAt * unitBytes, line.fields.keyLength,
                       unitBytes, encoding_ == ProfileEncoding::Utf16BE, key);
        if (match != AsciiMatch::NotAscii)
            return match == AsciiMatch::Same;
    }
    return SameProfileName(KeyOf(line), key);
}

int ProfileFile::FindSection(QStringView name) const
{
    // The first section of that name wins; later sections with the same name are never searched.
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        if (SameProfileName(sections_[s].name, name))
            return static_cast<int>(s);
    }
    return -1;
}

int ProfileFile::SectionEnd(int section) const
{
    const std::size_t next = static_cast<std::size_t>(section) + 1;
    // A section runs to the next header, or to the end of the file for the last one.
    return next < sections_.size() ? sections_[next].header : static_cast<int>(lines_.size());
}

int ProfileFile::FindEntry(int section, QStringView key) const
{
    // With no section there is no entry, so Value on a missing section gives nothing.
    if (section < 0)
        return -1;
    const int end = SectionEnd(section);
    // The search starts just after the header, and the first matching entry wins.
    for (int i = sections_[static_cast<std::size_t>(section)].header + 1; i < end; ++i) {
        const Line& line = lines_[static_cast<std::size_t>(i)];
        if (line.fields.kind == ProfileLineKind::Entry && KeyIs(line, key))
            return i;
    }
    return -1;
}

int ProfileFile::EntryCount() const
{
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [](const Line& line) { return line.fields.kind == ProfileLineKind::Entry; }));
}

std::optional<QString> ProfileFile::Value(QStringView section, QStringView key) const
{
    const int i = FindEntry(FindSection(section), key);
    if (i < 0)
        return std::nullopt;
    return ValueOf(lines_[static_cast<std::size_t>(i)]);
}

QString ProfileFile::Value(QStringView section, QStringView key, const QString& fallback) const
{
    return Value(section, key).value_or(fallback);
}

int ProfileFile::LineOf(QStringView section, QStringView key) const
{
    // Returns a 1-based line number; the -1 for not found becomes 0.
    return FindEntry(FindSection(section), key) + 1;
}

int ProfileFile::LineOfKeyAnywhere(QStringView key) const
{
    // Searches every section in file order, including the lines before any header.
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].fields.kind == ProfileLineKind::Entry && KeyIs(lines_[i], key))
            return static_cast<int>(i) + 1;
    }
    return 0;
}

std::vector<ProfileEntry> ProfileFile::Entries() const
{
    std::vector<ProfileEntry> entries;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.fields.kind != ProfileLineKind::Entry)
            continue;
        // Entries before the first header get an empty section name.
        const QString section = line.section >= 0 ? sections_[static_cast<std::size_t>(line.section)].name : QString();
        entries.push_back({section, KeyOf(line), ValueOf(line), static_cast<int>(i) + 1});
    }
    return entries;
}

std::vector<ProfileSection> ProfileFile::Sections() const
{
    std::vector<ProfileSection> sections;
    sections.reserve(sections_.size());
    // Header lines are reported 1-based, as header + 1.
    for (const Section& section : sections_)
        sections.push_back({section.name, section.header + 1});
    return sections;
}

std::optional<QByteArray> ProfileFile::Encode(const QString& text, QString* why)
{
    // The file's current encoding is tried first.
    if (const std::optional<QByteArray> bytes = EncodeProfileText(text, encoding_))
        return bytes;
    if (encoding_ == ProfileEncoding::Ascii) {
        // A file in plain ASCII takes the Windows code page, which the
        // Windows program reads as it is, unless those bytes would read as
        // UTF-8; then (and for what the code page lacks) UTF-8.
        const std::optional<QByteArray> ansi = EncodeWindows1252(text);
        // Example: U+00E9 alone becomes byte E9, which is not valid UTF-8, so the file becomes
        // Windows-1252. "Ã©" becomes C3 A9, which scans as valid UTF-8 and would read back as one
        // other character, so UTF-8 is written instead. encoding_ keeps the switch, so later
        // changes encode the same way.
        if (ansi && !ScanUtf8(*ansi).valid) {
            encoding_ = ProfileEncoding::Windows1252;
            return ansi;
        }
        encoding_ = ProfileEncoding::Utf8;
        return text.toUtf8();
    }
    // Only a Windows-1252 file reaches this point, since UTF-8 and UTF-16 encode any text; it
    // means the code page lacks a character.
    if (why != nullptr)
        *why = QCoreApplication::translate("qz::ProfileFile", "\"%1\" cannot be written in the file's encoding, %2")
                   .arg(text.trimmed(), ProfileEncodingName(encoding_));
    return std::nullopt;
}

int ProfileFile::Own(QByteArray bytes, QString text)
{
    // Entries are only appended here, so an index handed out keeps pointing at the same bytes and
    // text.
    owned_.push_back({std::move(bytes), std::move(text)});
    return static_cast<int>(owned_.size()) - 1;
}

void ProfileFile::EndLastLine()
{
    if (lines_.empty())
        return;
    Line& last = lines_.back();
    const QByteArray bytes = LineBytes(last).toByteArray();
    // The line end is built in the file's encoding; every encoding can write CR and LF, so the
    // optional always holds bytes.
    const QByteArray end = *EncodeProfileText(endsCrLf_ ? u"\r\n" : u"\n", encoding_);
    // Only the final unit is compared, so a line ending in a bare LF counts as ended even in a CR
    // LF file.
    if (bytes.endsWith(end.right(IsUtf16(encoding_) ? 2 : 1)))
        return;
    // From now on its fields count in its own text.
    const QString text = TextOf(last);
    last.fields = ParseProfileLine(QStringView(text));
    // Example: a last line "a=1" without an end becomes "a=1\r\n" in a CR LF file before anything
    // is added after it.
    last.own = Own(bytes + end, text);
    last.size = static_cast<std::int32_t>(owned_.back().bytes.size());
}

void ProfileFile::InsertLine(int index, const Line& line)
{
    lines_.insert(lines_.begin() + index, line);
    // Headers at or after the new line move down by one. Section indices do not change, so every
    // line.section stays correct.
    for (Section& section : sections_) {
        if (section.header >= index)
            ++section.header;
    }
}

bool ProfileFile::SetValue(QStringView section, QStringView key, const QString& value, QString* why)
{
    const auto fail = [why](const QString& text) {
        if (why != nullptr)
            *why = text;
        return false;
    };
    // The key and the section are checked as well as the value, because a break in any of them
    // would split the line.
    if (HasLineBreakOrNul(value) || HasLineBreakOrNul(key) || HasLineBreakOrNul(section))
        return fail(
            QCoreApplication::translate("qz::ProfileFile", "a line break or a NUL character cannot be written"));
    // Quotes are added only for a new spelling; an existing quoted value keeps its own quote
    // character.
    const QString shownValue = NeedsQuotes(value) ? QLatin1Char('"') + value + QLatin1Char('"') : value;
    const QString lineEnd = endsCrLf_ ? QStringLiteral("\r\n") : QStringLiteral("\n");
    int s = FindSection(section);
    const int entry = FindEntry(s, key);
    QString text;
    if (entry >= 0) {
        // The line keeps what stands before the value: its key as spelled,
        // its blanks, its quotes.
        const QString old = TextOf(lines_[static_cast<std::size_t>(entry)]);
        // The first "=" ends the key, and the blanks after it are kept as they are.
        qsizetype at = old.indexOf(u'=') + 1;
        while (at < old.size() && (old[at] == u' ' || old[at] == u'\t'))
            ++at;
        const ProfileLineFields was = ParseProfileLine(QStringView(old));
        const bool quoted = at < old.size() && was.valueAt == at + 1 && IsQuote(old[at]);
        // Example: the old line Port = "COM1" with value COM3 becomes Port = "COM3"; an unquoted
        // old line gets shownValue.
        text = old.left(at) + (quoted ? old[at] + value + old[at] : shownValue);
    } else {
        text = key.toString() + QLatin1Char('=') + shownValue;
    }
    // The line must read back as this key and value (a key that begins
    // like a comment or a section, or holds "=", cannot be written).
    Line line;
    line.fields = ParseProfileLine(QStringView(text));
    // The new line is parsed again and must give back exactly this key and value, otherwise
    // nothing changes. Example: a key containing "=" parses as a shorter key, so the change is
    // refused.
    if (line.fields.kind != ProfileLineKind::Entry ||
        !SameProfileName(QStringView(text).sliced(line.fields.keyAt, line.fields.keyLength), key) ||
        QStringView(text).sliced(line.fields.valueAt, line.fields.valueLength) != value)
        return fail(
            QCoreApplication::translate("qz::ProfileFile", "\"%1\" cannot be written as a key of this file").arg(key));
    // The line is encoded together with its line end; Encode fills why when the file's encoding
    // cannot hold the text.
    const std::optional<QByteArray> encoded = Encode(text + lineEnd, why);
    if (!encoded)
        return false;
    if (entry >= 0) {
        Line& old = lines_[static_cast<std::size_t>(entry)];
        old.fields = line.fields;
        // The line keeps its place and its section; only its bytes, text and fields change.
        old.own = Own(*encoded, std::move(text));
        old.size = static_cast<std::int32_t>(owned_.back().bytes.size());
    } else {
        if (s < 0) {
            const QString headerText = QLatin1Char('[') + section.toString() + QLatin1Char(']');
            const ProfileLineFields header = ParseProfileLine(QStringView(headerText));
            // The header must parse as a closed section whose name is exactly this one, or nothing
            // is changed.
            if (header.kind != ProfileLineKind::Section || header.unclosed ||
                QStringView(headerText).sliced(header.keyAt, header.keyLength) != section)
                return fail(
                    QCoreApplication::translate("qz::ProfileFile", "\"%1\" cannot be written as a section of this file")
                        .arg(section));
            // Another change may have moved the file to another encoding:
            // the header is written in the one it has now.
            const std::optional<QByteArray> headerBytes = Encode(headerText + lineEnd, why);
            if (!headerBytes)
                return false;
            // New sections go at the end of the file, so the file's last line must be ended first.
            EndLastLine();
            Line headerLine;
            headerLine.fields = header;
            headerLine.section = static_cast<int>(sections_.size());
            headerLine.own = Own(*headerBytes, headerText);
            headerLine.size = static_cast<std::int32_t>(headerBytes->size());
            // The header index is the index of the line about to be pushed.
            sections_.push_back({section.toString(), static_cast<int>(lines_.size())});
            lines_.push_back(headerLine);
            s = static_cast<int>(sections_.size()) - 1;
        }
        // After the section's last entry (comments and blank lines that
        // lead to the next section stay with it).
        int after = sections_[static_cast<std::size_t>(s)].header;
        // Only Entry and Other lines move the insertion point, so lines of any other kind after
        // the last of them stay below the new entry. A section with no such lines takes the new
        // entry right after its header.
        for (int i = after + 1; i < SectionEnd(s); ++i) {
            const ProfileLineKind kind = lines_[static_cast<std::size_t>(i)].fields.kind;
            if (kind == ProfileLineKind::Entry || kind == ProfileLineKind::Other)
                after = i;
        }
        // When the insertion point is the file's last line, that line may lack a line end.
        if (after == static_cast<int>(lines_.size()) - 1)
            EndLastLine();
        line.section = s;
        line.own = Own(*encoded, std::move(text));
        line.size = static_cast<std::int32_t>(encoded->size());
        InsertLine(after + 1, line);
        // Only new entries are counted; replacing a value leaves the count unchanged.
        ++entriesAdded_;
    }
    // Every successful change is logged in order, for ReadBack.
    changes_.push_back({section.toString(), key.toString(), value});
    return true;
}

std::vector<QByteArrayView> ProfileFile::Pieces() const
{
    // The mark, then runs of lines as read (one piece each) and the lines
    // changes made: every piece but the mark holds whole lines.
    std::vector<QByteArrayView> pieces{QByteArrayView(bytes_.constData(), bomBytes_)};
    // runStart and runEnd bound a run of original lines that lie back to back in bytes_; -1 means
    // no run is open. The views point into bytes_ and owned_, so they must be used before the
    // model changes again.
    qsizetype runStart = -1;
    qsizetype runEnd = -1;
    const auto flush = [&] {
        if (runStart >= 0)
            pieces.emplace_back(bytes_.constData() + runStart, runEnd - runStart);
        runStart = -1;
        runEnd = -1;
    };
    for (const Line& line : lines_) {
        // An original line joins the run only if it starts where the run ends, so an inserted or
        // changed line in between starts a new piece.
        if (line.own < 0 && runStart >= 0 && line.start == runEnd) {
            runEnd += line.size;
            continue;
        }
        flush();
        if (line.own >= 0) {
            pieces.emplace_back(owned_[static_cast<std::size_t>(line.own)].bytes);
        } else {
            runStart = line.start;
            runEnd = line.start + line.size;
        }
    }
    flush();
    return pieces;
}

QByteArray ProfileFile::Bytes() const
{
    const std::vector<QByteArrayView> pieces = Pieces();
    // The sizes are summed first so the output is allocated once.
    qsizetype size = 0;
    for (const QByteArrayView piece : pieces)
        size += piece.size();
    QByteArray out;
    out.reserve(size);
    for (const QByteArrayView piece : pieces)
        out.append(piece);
    return out;
}

QString ProfileFile::CheckReadsBack() const
{
    return ReadBack(Pieces());
}

QString ProfileFile::ReadBack(const std::vector<QByteArrayView>& pieces) const
{
    // The file as it would be written, read again line by line the way
    // Parse reads it (without keeping its lines): its encoding, every line
    // whole, the same number of entries, and every changed key reading
    // back as set.
    ProfileEncoding encoding = encoding_;
    // A UTF-16 file keeps its encoding, because its mark decides. Without a mark, the written
    // bytes are scanned the way detection would scan them; with a UTF-8 mark they must simply all
    // be valid UTF-8.
    if (bomBytes_ == 0 || encoding_ == ProfileEncoding::Utf8Bom) {
        Utf8Scan all;
        // Piece 0 is the mark. Scanning piece by piece gives the same answer as scanning the whole
        // output, because pieces hold whole lines and no UTF-8 sequence contains a line feed.
        for (std::size_t i = 1; i < pieces.size(); ++i) {
            const Utf8Scan scan = ScanUtf8(pieces[i]);
            all.valid = all.valid && scan.valid;
            all.multibyte = all.multibyte || scan.multibyte;
        }
        if (encoding_ == ProfileEncoding::Utf8Bom) {
            if (!all.valid)
                return QCoreApplication::translate("qz::ProfileFile",
                                                   "written, it would hold bytes that are not UTF-8");
        } else {
            encoding = !all.valid ? ProfileEncoding::Windows1252
                                  : (all.multibyte ? ProfileEncoding::Utf8 : ProfileEncoding::Ascii);
            if (!all.valid && all.multibyte)
                return QCoreApplication::translate("qz::ProfileFile",
                                                   "written, it would hold UTF-8 text beside bytes that are not UTF-8");
            // Becoming ASCII is accepted, since every unmarked encoding reads ASCII alike.
            // Example: a Windows-1252 file whose bytes all form valid UTF-8 after the changes
            // would read as UTF-8, and is refused.
            if (encoding != encoding_ && encoding != ProfileEncoding::Ascii)
                return QCoreApplication::translate("qz::ProfileFile", "written, it would read as %1, not %2")
                    .arg(ProfileEncodingName(encoding), ProfileEncodingName(encoding_));
        }
    }
    struct Watch {
        const Change* change;
        int state = 0;  // 0 before its section, 1 in the first one, 2 past it
        std::optional<QString> value;
    };
    // Each change gets its own watch, including repeated changes to the same key.
    std::vector<Watch> watches;
    for (const Change& change : changes_)
        watches.push_back({&change, 0, std::nullopt});
    std::vector<QChar> scratch;
    QString problem;
    int entries = 0;
    int line = 0;
    // line counts lines across all pieces; since each piece holds whole lines, it equals the line
    // number in the written file.
    for (std::size_t i = 1; i < pieces.size() && problem.isEmpty(); ++i) {
        const char* data = pieces[i].data();
        const qsizetype unit = IsUtf16(encoding) ? 2 : 1;
        // In UTF-16 every piece must hold whole units; an odd size means some line would end in
        // half a character.
        if (pieces[i].size() % unit != 0)
            return QCoreApplication::translate("qz::ProfileFile", "written, it would end in half a UTF-16 character");
        ForEachLine(
            data, 0, pieces[i].size(), encoding, [&](qsizetype start, qsizetype, qsizetype contentSize, bool, bool) {
                ++line;
                // After the first problem the remaining lines are only counted.
                if (!problem.isEmpty())
                    return;
                const QByteArrayView content(data + start, contentSize);
                const LineRead read = ReadLine(content, encoding, scratch);
                if (!read.damage.isEmpty() || read.fields.unclosed) {
                    problem = QCoreApplication::translate("qz::ProfileFile", "written, it would be damaged at line %1")
                                  .arg(line);
                    return;
                }
                const auto decoded = [&](int at, int length) {
                    return DecodeProfileText(content.sliced(at * unit, length * unit), encoding);
                };
                if (read.fields.kind == ProfileLineKind::Section) {
                    const QString name = decoded(read.fields.keyAt, read.fields.keyLength);
                    // Any header ends the first matching section (state 1 becomes 2), so only the
                    // first section of that name is searched, as FindSection does.
                    for (Watch& w : watches) {
                        if (w.state == 1)
                            w.state = 2;
                        else if (w.state == 0 && SameProfileName(name, w.change->section))
                            w.state = 1;
                    }
                } else if (read.fields.kind == ProfileLineKind::Entry) {
                    ++entries;
                    for (Watch& w : watches) {
                        // Only the first matching key in that section is taken, as FindEntry takes
                        // the first.
                        if (w.state == 1 && !w.value &&
                            SameProfileName(decoded(read.fields.keyAt, read.fields.keyLength), w.change->key))
                            w.value = decoded(read.fields.valueAt, read.fields.valueLength);
                    }
                }
            });
    }
    if (!problem.isEmpty())
        return problem;
    // Example: with 10 entries read and 1 added, the output must parse as exactly 11 entries; a
    // line that no longer parses as an entry changes the count.
    if (entries != entriesRead_ + entriesAdded_)
        return QCoreApplication::translate("qz::ProfileFile", "written, it would hold %1 entries instead of %2")
            .arg(entries)
            .arg(entriesRead_ + entriesAdded_);
    for (const Watch& w : watches) {
        // Each watch is compared with the model's current value, not the logged value, so a key
        // set twice is checked only against its last value. A key missing from both sides matches.
        if (w.value != Value(w.change->section, w.change->key))
            return QCoreApplication::translate("qz::ProfileFile", "written, \"%1\" of [%2] would read \"%3\"")
                .arg(w.change->key, w.change->section, w.value.value_or(QString()));
    }
    return {};
}

bool ProfileFile::Save(const QString& path, QString* error, SaveStep* failedAt) const
{
    const QString shown = QDir::toNativeSeparators(path);
    const auto fail = [error, failedAt](const QString& text, SaveStep step) {
        if (error != nullptr)
            *error = text;
        if (failedAt != nullptr)
            *failedAt = step;
        return false;
    };
    // A file that IsWhole() rejects is never written; SaveStep::None marks a refusal made before
    // any writing.
    if (!IsWhole())
        return fail(QCoreApplication::translate("qz::ProfileFile", "%1 is damaged at %2; it was left as it is")
                        .arg(shown, DamageText()),
                    SaveStep::None);
    const std::vector<QByteArrayView> pieces = Pieces();
    // The read-back check runs on the same pieces that Bytes assembles.
    if (const QString problem = ReadBack(pieces); !problem.isEmpty())
        return fail(QCoreApplication::translate("qz::ProfileFile", "%1 was left as it is: %2").arg(shown, problem),
                    SaveStep::None);
    // Writing is left to SaveFile, which reports the step where it failed.
    const SaveResult saved = SaveFile(path, Bytes());
    if (!saved.ok)
        return fail(QCoreApplication::translate("qz::ProfileFile", "Cannot write %1: %2").arg(shown, saved.error),
                    saved.failedAt);
    return true;
}

}  // namespace qz
