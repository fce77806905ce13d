/*
 * Classifies one profile line and finds its key and value as offsets. One parser template serves
 * both the text and the byte overloads. At reads each unit as a char16_t, so bytes and QChars go
 * through the same comparisons. The checks run in a fixed order: blank, comment, section, entry,
 * other. Offsets count from the view's start and are taken after blanks are trimmed.
 */
#include "core/common/ProfileLine.h"

namespace qz {

namespace {

template <typename Unit>
char16_t At(const Unit* p, qsizetype i)
{
    // A byte goes through uint8_t, so a byte above 127 becomes 128 to 255 rather than a
    // sign-extended negative value.
    if constexpr (sizeof(Unit) == 1)
        return static_cast<std::uint8_t>(p[i]);
    else
        return p[i].unicode();
}

bool IsQuote(char16_t c)
{
    return c == u'"' || c == u'\'';
}

template <typename Unit>
ProfileLineFields Parse(const Unit* p, qsizetype size)
{
    ProfileLineFields fields;
    qsizetype begin = 0;
    qsizetype end = size;
    // Narrows the half-open range [from, to) from both ends; the second loop stops at from, so an
    // all-blank range ends empty with from equal to to.
    const auto trim = [p](qsizetype& from, qsizetype& to) {
        while (from < to && IsProfileBlank(At(p, from)))
            ++from;
        while (to > from && IsProfileBlank(At(p, to - 1)))
            --to;
    };
    trim(begin, end);
    if (begin == end)
        return fields;
    const char16_t first = At(p, begin);
    if (first == u';') {
        fields.kind = ProfileLineKind::Comment;
        return fields;
    }
    if (first == u'[') {
        fields.kind = ProfileLineKind::Section;
        qsizetype close = begin + 1;
        // An unclosed section takes the rest of the trimmed line as its name, e.g. "[ Main " gives
        // the key "Main" with unclosed set.
        while (close < end && At(p, close) != u']')
            ++close;
        fields.unclosed = close == end;
        qsizetype from = begin + 1;
        trim(from, close);
        fields.keyAt = static_cast<int>(from);
        fields.keyLength = static_cast<int>(close - from);
        return fields;
    }
    qsizetype equals = begin;
    // Only the first '=' splits, so "a=b=c" gives key "a" and value "b=c", and "=x" is an entry
    // with an empty key.
    while (equals < end && At(p, equals) != u'=')
        ++equals;
    if (equals == end) {
        fields.kind = ProfileLineKind::Other;
        return fields;
    }
    fields.kind = ProfileLineKind::Entry;
    qsizetype keyEnd = equals;
    trim(begin, keyEnd);
    fields.keyAt = static_cast<int>(begin);
    fields.keyLength = static_cast<int>(keyEnd - begin);
    qsizetype value = equals + 1;
    trim(value, end);
    // One pair of matching quotes around a value is dropped, as Windows does.
    if (end - value >= 2 && IsQuote(At(p, value)) && At(p, end - 1) == At(p, value)) {
        // For the value "ab" in quotes at offsets 4 to 8, this leaves 5 to 7. A lone quote stays,
        // since the length must be at least 2, and so do mismatched quotes such as "a'.
        ++value;
        --end;
    }
    fields.valueAt = static_cast<int>(value);
    fields.valueLength = static_cast<int>(end - value);
    return fields;
}

}  // namespace

ProfileLineFields ParseProfileLine(QStringView text)
{
    return Parse(text.data(), text.size());
}

ProfileLineFields ParseProfileLine(QByteArrayView bytes)
{
    return Parse(bytes.data(), bytes.size());
}

bool SameProfileName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace qz
