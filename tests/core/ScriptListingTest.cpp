/*
 * Checks that ListScriptFile reads a script file as five-byte records with one listing line each,
 * that bytes too few for a record give no line, and that a path that does not exist gives ok false
 * with an error.
 */
#include "core/diagnostics/ScriptListing.h"

#include <gmock/gmock.h>

#include <QFile>
#include <QTemporaryDir>

using namespace qz;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

TEST(ScriptListing, OneLinePerFiveByteRecordAndTheTailIgnored)
{
    // LED 3 steady at full brightness at 0.0 s, a stop at 2.0 s, three stray bytes.
    const QByteArray bytes = QByteArray::fromHex("E1FF010300"
                                                 "7000004001"
                                                 "AABBCC");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("two.spt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    const ScriptListing listing = ListScriptFile(path);
    ASSERT_TRUE(listing.ok);
    // Each line shows the record's first byte, then the next four bytes in reverse order, so E1 FF
    // 01 03 00 lists as E1 000301FF.
    EXPECT_THAT(listing.lines, ElementsAre("E1 000301FF", "70 01400000"));
}

TEST(ScriptListing, MissingFileIsReported)
{
    const ScriptListing listing = ListScriptFile(QStringLiteral("/nonexistent/none.spt"));
    EXPECT_FALSE(listing.ok);
    EXPECT_THAT(listing.error.toStdString(), HasSubstr("does not exist"));
}

}  // namespace
