// The desktop program started on a settings file a Windows station wrote:
// the boards it names connect as the Windows program reads it, and a damaged
// file is said to be damaged, in the status bar and the log, instead of
// silently configuring nothing.
#include "AppFixture.h"

#include "support/WindowsText.h"

#include <gmock/gmock.h>

#include <QFile>

using namespace qz;
using namespace qz::test;
using ::testing::HasSubstr;

namespace {

constexpr std::uint16_t kFirstPid = 2222;   // the first of a key given twice: what Windows reads
constexpr std::uint16_t kSecondPid = 3333;  // the second: ignored

class WindowsSettingsE2E : public ::testing::Test {
protected:
    void WriteSettings(const QByteArray& bytes)
    {
        QFile file(f.dir.filePath(QStringLiteral("QuarnController.INI")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A Quarn Controller II with these identifiers, not made known by the
    // fixture: only the settings file can.
    SimBoard* PlugQuarn2(std::uint16_t productId)
    {
        SimConfig config = DefaultSimConfig(FixtureType::Quarn2);
        config.identity.usbIds = {SIM_VENDOR_ID, productId};
        config.identity.serialNumber = QStringLiteral("PID%1").arg(productId);
        return f.hid.AddBoard(config);
    }
    QByteArray Log() const
    {
        QFile file(f.app->LogPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    AppFixture f;
};

// Saved by Notepad as "Unicode": UTF-16 with its mark, CR LF, the vendor in
// quotes, the product given twice.
TEST_F(WindowsSettingsE2E, AUnicodeFileWithQuotesAndATwiceGivenKeyConnectsTheBoardWindowsWould)
{
    WriteSettings(Utf16Le(QStringLiteral("; Station 4\r\n[Setup]\r\nHEX File Dir=C:\\Users\\J\u00FCrgen\r\n"
                                         "HID Count=2\r\nVendor ID=\"%1\"\r\nQuarn Controller 2 PID=%2\r\n"
                                         "Quarn Controller 2 PID=%3\r\n")
                              .arg(SIM_VENDOR_ID)
                              .arg(kFirstPid)
                              .arg(kSecondPid)));
    PlugQuarn2(kSecondPid);
    PlugQuarn2(kFirstPid);
    f.Start();

    ASSERT_TRUE(f.WaitConnected());
    EXPECT_EQ(f.Status().SerialNumberStr(), QStringLiteral("S/N: PID%1").arg(kFirstPid));
    EXPECT_EQ(f.Status().Fixture(), FixtureType::Quarn2);
    EXPECT_TRUE(f.boxes.isEmpty());
    EXPECT_FALSE(Log().contains("damaged"));
}

// A NUL byte in a comment: the file is read past it, the boards it names
// connect, and the status bar and the log name the file and the line.
TEST_F(WindowsSettingsE2E, ADamagedFileIsSaidWithItsLineAndReadPastTheDamage)
{
    const QByteArray head = "[Setup]\r\nHID Count=2\r\n; edited by J";
    WriteSettings(head + QByteArray(1, '\0') +
                  QStringLiteral("rgen\r\nVendor ID=%1\r\nQuarn Controller 2 PID=%2\r\n")
                      .arg(SIM_VENDOR_ID)
                      .arg(kFirstPid)
                      .toLatin1());
    PlugQuarn2(kFirstPid);
    f.Start();

    const QStringList said = f.Console().filter(QStringLiteral("is damaged at line 3: a NUL byte"));
    ASSERT_EQ(said.size(), 1) << f.Console().join('\n').toStdString();
    EXPECT_THAT(said[0].toStdString(), HasSubstr("QuarnController.INI"));
    EXPECT_THAT(Log().toStdString(), HasSubstr("is damaged at line 3: a NUL byte"));
    EXPECT_TRUE(f.WaitConnected());
}

}  // namespace
