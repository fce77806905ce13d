#pragma once

// The encodings profile-format (.INI) files arrive in from Windows stations,
// told apart the way the Windows profile reader does: a byte-order mark
// names UTF-16 (little or big endian) or UTF-8; without one the bytes are
// UTF-8 when they are valid UTF-8, else the Windows code page
// (Windows-1252). Plain ASCII is kept apart: it is all of these at once.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace qz {

enum class ProfileEncoding { Ascii, Utf8, Utf8Bom, Utf16LE, Utf16BE, Windows1252 };

// "UTF-16 LE", "Windows-1252", … for messages.
QString ProfileEncodingName(ProfileEncoding encoding);

inline bool IsUtf16(ProfileEncoding encoding)
{
    return encoding == ProfileEncoding::Utf16LE || encoding == ProfileEncoding::Utf16BE;
}

// Whether a file written back in `after` kept the encoding it was read in:
// the same, or (without a byte-order mark) plain ASCII on either side, which
// every encoding without a mark reads alike.
bool KeepsProfileEncoding(ProfileEncoding before, ProfileEncoding after);

struct Utf8Scan {
    bool valid = true;            // every byte belongs to a well-formed sequence
    bool multibyte = false;       // at least one well-formed sequence of two or more bytes
    qsizetype firstInvalid = -1;  // offset of the first byte that does not, when not valid
};
Utf8Scan ScanUtf8(QByteArrayView bytes);

struct DetectedEncoding {
    ProfileEncoding encoding = ProfileEncoding::Ascii;
    int bomBytes = 0;
    // Without a mark: valid UTF-8 sequences beside bytes that are not UTF-8.
    // Read as Windows-1252, as Windows would, but the UTF-8 parts come out
    // wrong: such a file was not written in one encoding.
    bool mixed = false;
    // Where the bytes stop being what the mark or the mix says they are.
    qsizetype firstInvalid = -1;
};
DetectedEncoding DetectProfileEncoding(QByteArrayView bytes);

// Windows-1252 both ways. The five bytes the code page leaves undefined map
// to the control characters of the same number, as Windows maps them.
QString DecodeWindows1252(QByteArrayView bytes);
// Empty when a character has no Windows-1252 byte.
std::optional<QByteArray> EncodeWindows1252(QStringView text);

// Text of one stretch of a file in `encoding` (no byte-order mark).
QString DecodeProfileText(QByteArrayView bytes, ProfileEncoding encoding);
// The same, written to `out`, which has room for as many characters as
// `bytes` has bytes (a whole file's lines into one buffer); returns how many.
qsizetype DecodeProfileTextInto(QChar* out, QByteArrayView bytes, ProfileEncoding encoding);
// Bytes for `text` in `encoding`; empty when a character cannot be written
// in it (Windows-1252) or, for ASCII, when it is not ASCII.
std::optional<QByteArray> EncodeProfileText(QStringView text, ProfileEncoding encoding);

}  // namespace qz
