#include "hex/HexLineReader.h"
#include "core/firmware/HexDeviceSource.h"

#include <QBuffer>

#include <gmock/gmock.h>

#include <string>
#include <vector>

using namespace qz;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Status = HexLineReader::Status;

// Serves its bytes, then fails every read with "disk gone".
class FailingDevice : public QIODevice {
public:
    explicit FailingDevice(QByteArray bytes) : bytes_(std::move(bytes)) { open(ReadOnly | Unbuffered); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (at_ >= bytes_.size()) {
            setErrorString(QStringLiteral("disk gone"));
            return -1;
        }
        const qint64 n = std::min(maxSize, bytes_.size() - at_);
        std::memcpy(data, bytes_.constData() + at_, static_cast<std::size_t>(n));
        at_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 at_ = 0;
};

// Every line the reader gives, "!head" for an overlong one and "error: …"
// for a read error; what ends the reading must repeat when asked again.
std::vector<std::string> ReadAllLines(HexLineReader& reader)
{
    std::vector<std::string> lines;
    for (;;) {
        const HexLineReader::Line line = reader.Next();
        switch (line.status) {
        case Status::Line: lines.emplace_back(line.text); continue;
        case Status::Overlong: lines.push_back("!" + std::string(line.text)); continue;
        case Status::ReadError: lines.push_back("error: " + line.error); break;
        case Status::End: break;
        }
        const HexLineReader::Line again = reader.Next();
        EXPECT_EQ(again.status, line.status) << "the end is not repeated";
        EXPECT_EQ(again.error, line.error);
        return lines;
    }
}

// Block sizes that put a block boundary at every place of the short lines.
const std::size_t kReaderBlocks[] = {1, 2, 3, 7, HexLineReader::kDefaultBlock};

struct LineSplitCase {
    const char* name;
    QByteArray text;
    std::vector<std::string> lines;
    std::size_t longest = 8;  // short, so block boundaries fall all along an overlong line
    bool failsAtEnd = false;  // the device reports an error after the text
};

const std::string kKept(HexLineReader::kLongestKeptLine, 'K');

class HexLineReaderSplits : public ::testing::TestWithParam<LineSplitCase> {};

TEST_P(HexLineReaderSplits, AtEveryBlockSize)
{
    const LineSplitCase& c = GetParam();
    for (const std::size_t block : kReaderBlocks) {
        QBuffer buffer;
        buffer.setData(c.text);
        buffer.open(QIODevice::ReadOnly);
        FailingDevice failing(c.text);
        HexDeviceSource source(c.failsAtEnd ? static_cast<QIODevice&>(failing) : buffer);
        HexLineReader reader(source, block, c.longest);
        EXPECT_EQ(ReadAllLines(reader), c.lines) << "block " << block;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, HexLineReaderSplits,
    ::testing::Values(
        LineSplitCase{"Empty", "", {}}, LineSplitCase{"LineFeeds", "ab\ncd\n", {"ab", "cd"}},
        LineSplitCase{"CarriageReturnLineFeeds", "ab\r\ncd\r\n", {"ab", "cd"}},
        LineSplitCase{"LoneCarriageReturns", "ab\rcd\r", {"ab", "cd"}},
        LineSplitCase{"MixedEnds", "a\r\nbc\rd\nef\r\r\ng", {"a", "bc", "d", "ef", "", "g"}},
        // Only CR LF is one end; LF CR is two.
        LineSplitCase{"LineFeedThenCarriageReturn", "a\n\rb\n", {"a", "", "b"}},
        LineSplitCase{"BlankLines", "\n\r\n\rab\n\n", {"", "", "", "ab", ""}},
        LineSplitCase{"NoFinalEnd", "ab\ncde", {"ab", "cde"}}, LineSplitCase{"OnlyAnEnd", "\r\n", {""}},
        LineSplitCase{"LongLinesMixedWithShort", "1234567\r\nx\r12345678\ny", {"1234567", "x", "12345678", "y"}},
        // Too long: reported by its head, the rest passed over to its end.
        LineSplitCase{"OverlongWithLineFeed", "123456789\nz\n", {"!12345678", "z"}},
        LineSplitCase{"OverlongWithCarriageReturnLineFeed", "123456789abcdefghij\r\nz", {"!12345678", "z"}},
        LineSplitCase{"OverlongWithLoneCarriageReturn", "123456789abcdefghij\rz\r", {"!12345678", "z"}},
        LineSplitCase{"OverlongUnfinished", "ab\n123456789abcdefghij", {"ab", "!12345678"}},
        LineSplitCase{"RealLimitJustUnder",
                      QByteArray(4095, 'K') + "\nb",
                      {kKept.substr(1), "b"},
                      HexLineReader::kLongestKeptLine},
        LineSplitCase{"RealLimitAt", QByteArray(4096, 'K') + "\r\nb", {kKept, "b"}, HexLineReader::kLongestKeptLine},
        LineSplitCase{
            "RealLimitJustOver", QByteArray(4097, 'K') + "\rb", {"!" + kKept, "b"}, HexLineReader::kLongestKeptLine},
        // An unfinished line is lost with the read; what came before is not.
        LineSplitCase{"ReadErrorAfterALine", "ab\r\ncd", {"ab", "error: disk gone"}, 8, true},
        LineSplitCase{"ReadErrorAtAnEnd", "ab\r", {"ab", "error: disk gone"}, 8, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
