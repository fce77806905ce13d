/*
 * Detects, decodes and encodes the byte encodings a profile file can arrive in. Detection first
 * looks for a byte-order mark. Without one it relies on ScanUtf8, which sorts bytes into ASCII,
 * well-formed UTF-8 sequences and bad bytes, and the result names the encoding plus the offset of
 * the first bad byte when that counts as damage. Decoding writes UTF-16 units into a caller's
 * buffer that is sized to the byte count. Encoding returns nothing when a character does not fit
 * the target encoding.
 */
#include "core/common/ProfileEncoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace qz {

namespace {

// Windows-1252 bytes 0x80 to 0x9F; the rest of the page is Latin-1.
constexpr std::array<char16_t, 32> kWindows1252High = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                       0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// ASCII and the range A0–FF map to the byte of the same number. Anything else is searched for in
// the table, whose entry i stands for byte 0x80 + i, so the first entry gives 0x80. A character
// found in neither place gives no byte.
std::optional<std::uint8_t> Windows1252Byte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<std::uint8_t>(c);
    for (std::size_t i = 0; i < kWindows1252High.size(); ++i) {
        if (kWindows1252High[i] == c)
            return static_cast<std::uint8_t>(0x80 + i);
    }
    return std::nullopt;
}

// Length of the well-formed UTF-8 sequence at `p`, 0 when there is none.
int Utf8SequenceLength(const std::uint8_t* p, qsizetype left)
{
    // Lead bytes C0 and C1 (overlong two-byte forms) and F5 and above fall into the final else and
    // give 0. low and high bound only the second byte; their defaults allow any continuation byte.
    const std::uint8_t b = p[0];
    int length = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0)
            low = 0xA0;  // no overlong forms
        else if (b == 0xED)
            high = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0)
            low = 0x90;
        else if (b == 0xF4)
            high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    // left is checked before p[1] is read, so a sequence cut off by the end of the input gives 0,
    // for example E2 82 as the last two bytes. After E0, a second byte of 9F is below A0 and is
    // rejected.
    if (left < length || p[1] < low || p[1] > high)
        return 0;
    // Bytes after the second only need to be continuation bytes (80–BF).
    for (int i = 2; i < length; ++i) {
        if (p[i] < 0x80 || p[i] > 0xBF)
            return 0;
    }
    return length;
}

QByteArray EncodeUtf16(QStringView text, bool bigEndian)
{
    // Each UTF-16 unit becomes two bytes. Surrogate halves are written as they stand, so a pair
    // gives four bytes.
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const auto high = static_cast<char>(c >> 8);
        const auto low = static_cast<char>(c & 0xFF);
        bytes[2 * i] = bigEndian ? high : low;
        bytes[2 * i + 1] = bigEndian ? low : high;
    }
    return bytes;
}

}  // namespace

QString ProfileEncodingName(ProfileEncoding encoding)
{
    switch (encoding) {
    case ProfileEncoding::Ascii: return QStringLiteral("ASCII");
    case ProfileEncoding::Utf8: return QStringLiteral("UTF-8");
    case ProfileEncoding::Utf8Bom: return QStringLiteral("UTF-8 with byte-order mark");
    case ProfileEncoding::Utf16LE: return QStringLiteral("UTF-16 LE");
    case ProfileEncoding::Utf16BE: return QStringLiteral("UTF-16 BE");
    case ProfileEncoding::Windows1252: return QStringLiteral("Windows-1252");
    }
    return {};
}

bool KeepsProfileEncoding(ProfileEncoding before, ProfileEncoding after)
{
    const auto unmarked = [](ProfileEncoding e) {
        return e == ProfileEncoding::Utf8 || e == ProfileEncoding::Windows1252;
    };
    if (before == after)
        return true;
    // Example: an ASCII file written back as UTF-8 or Windows-1252 keeps its encoding, but one
    // written back with a byte-order mark does not.
    return (before == ProfileEncoding::Ascii && unmarked(after)) ||
           (after == ProfileEncoding::Ascii && unmarked(before));
}

Utf8Scan ScanUtf8(QByteArrayView bytes)
{
    Utf8Scan scan;
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const qsizetype size = bytes.size();
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    // The fast path copies eight bytes with memcpy, which has no alignment requirement; any byte
    // among them with its high bit set sends the loop to the byte-by-byte path.
    for (qsizetype i = 0; i < size;) {
        // A list is mostly plain ASCII: eight bytes at a time.
        if (std::uint64_t chunk = 0; i + 8 <= size && (std::memcpy(&chunk, p + i, 8), (chunk & kHighBits) == 0)) {
            i += 8;
            continue;
        }
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        const int length = Utf8SequenceLength(p + i, size - i);
        // A bad byte is skipped on its own and the scan goes on, so multibyte still learns of
        // valid sequences after it; only the first bad offset is kept. Example: C3 A9 FF gives
        // multibyte true, valid false and firstInvalid 2.
        if (length == 0) {
            if (scan.valid) {
                scan.valid = false;
                scan.firstInvalid = i;
            }
            ++i;
            continue;
        }
        scan.multibyte = true;
        i += length;
    }
    return scan;
}

DetectedEncoding DetectProfileEncoding(QByteArrayView bytes)
{
    DetectedEncoding detected;
    // The FF FE mark is tested before FE FF. Neither UTF-16 case is scanned, so firstInvalid stays
    // -1 for both.
    if (bytes.startsWith("\xFF\xFE")) {
        detected.encoding = ProfileEncoding::Utf16LE;
        detected.bomBytes = 2;
    } else if (bytes.startsWith("\xFE\xFF")) {
        detected.encoding = ProfileEncoding::Utf16BE;
        detected.bomBytes = 2;
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        detected.encoding = ProfileEncoding::Utf8Bom;
        detected.bomBytes = 3;
        const Utf8Scan scan = ScanUtf8(bytes.sliced(3));
        // The scan counts offsets from just after the mark, so 3 is added back to make the offset
        // count from the start of the file.
        detected.firstInvalid = scan.valid ? -1 : scan.firstInvalid + 3;
    } else {
        const Utf8Scan scan = ScanUtf8(bytes);
        // Empty input is valid and has no multibyte sequence, so it reads as ASCII.
        if (!scan.valid) {
            detected.encoding = ProfileEncoding::Windows1252;
            detected.mixed = scan.multibyte;
            // Plain Windows-1252 text is not damage; an offset is given only when valid UTF-8 sits
            // beside the bad bytes.
            detected.firstInvalid = scan.multibyte ? scan.firstInvalid : -1;
        } else {
            detected.encoding = scan.multibyte ? ProfileEncoding::Utf8 : ProfileEncoding::Ascii;
        }
    }
    return detected;
}

QString DecodeWindows1252(QByteArrayView bytes)
{
    return DecodeProfileText(bytes, ProfileEncoding::Windows1252);
}

std::optional<QByteArray> EncodeWindows1252(QStringView text)
{
    // The first character without a byte ends the encoding, and nothing is returned.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const std::optional<std::uint8_t> b = Windows1252Byte(text[i].unicode());
        if (!b)
            return std::nullopt;
        bytes[i] = static_cast<char>(*b);
    }
    return bytes;
}

QString DecodeProfileText(QByteArrayView bytes, ProfileEncoding encoding)
{
    // Decoding never yields more units than the input has bytes, so a buffer of bytes.size() units
    // is filled and then cut to the count returned.
    QString text(bytes.size(), Qt::Uninitialized);
    text.truncate(DecodeProfileTextInto(text.data(), bytes, encoding));
    return text;
}

qsizetype DecodeProfileTextInto(QChar* out, QByteArrayView bytes, ProfileEncoding encoding)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const qsizetype n = bytes.size();
    switch (encoding) {
    case ProfileEncoding::Ascii:
    case ProfileEncoding::Windows1252:
        // ASCII and Windows-1252 decode the same way, one unit per byte; only bytes 0x80–0x9F go
        // through the table.
        for (qsizetype i = 0; i < n; ++i)
            out[i] = QChar(p[i] >= 0x80 && p[i] < 0xA0 ? kWindows1252High[p[i] - 0x80] : static_cast<char16_t>(p[i]));
        return n;
    case ProfileEncoding::Utf8:
    case ProfileEncoding::Utf8Bom: {
        // Most lines are ASCII: copied as they are.
        if (std::all_of(p, p + n, [](std::uint8_t b) { return b < 0x80; }))
            return DecodeProfileTextInto(out, bytes, ProfileEncoding::Ascii);
        // UTF-8 gives at most one UTF-16 unit per byte (a four-byte sequence gives two units), so
        // the text fits the caller's buffer.
        const QString text = QString::fromUtf8(bytes);
        std::copy(text.begin(), text.end(), out);
        return text.size();
    }
    case ProfileEncoding::Utf16LE:
    case ProfileEncoding::Utf16BE: {
        const bool bigEndian = encoding == ProfileEncoding::Utf16BE;
        // An odd last byte is ignored because units = n / 2. Example, little endian: bytes 41 00
        // give U+0041.
        const qsizetype units = n / 2;
        for (qsizetype i = 0; i < units; ++i) {
            const std::uint8_t a = p[2 * i];
            const std::uint8_t b = p[2 * i + 1];
            out[i] = QChar(static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a));
        }
        return units;
    }
    }
    return 0;
}

std::optional<QByteArray> EncodeProfileText(QStringView text, ProfileEncoding encoding)
{
    switch (encoding) {
    case ProfileEncoding::Ascii:
        for (const QChar c : text) {
            if (c.unicode() >= 0x80)
                return std::nullopt;
        }
        // At this point every unit is below 0x80, so the Latin-1 conversion gives the same bytes
        // ASCII would.
        return text.toLatin1();
    case ProfileEncoding::Utf8:
    // UTF-8 with a mark encodes exactly like plain UTF-8; no mark is added here.
    case ProfileEncoding::Utf8Bom: return text.toUtf8();
    case ProfileEncoding::Utf16LE: return EncodeUtf16(text, false);
    case ProfileEncoding::Utf16BE: return EncodeUtf16(text, true);
    case ProfileEncoding::Windows1252: return EncodeWindows1252(text);
    }
    return std::nullopt;
}

}  // namespace qz
