#pragma once

// The firmware upgrade window offscreen against a simulated Quarn Controller
// II that has restarted into its PIC bootloader: the board, the window, its
// controls by name, a file dialog the test answers and commands run to
// their end.

#include "AppFixture.h"

#include "core/common/HexText.h"
#include "support/HexRecords.h"
#include "ui/firmware/FirmwareUpgradeWindow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <chrono>

namespace qz::test {

inline std::uint8_t ImageByte(std::uint32_t address)
{
    return static_cast<std::uint8_t>(address * 7 + (address >> 8));
}

class UpgradeWindowFixture : public ::testing::Test {
public:
    static constexpr std::uint32_t kStart = 0x1000;
    static constexpr std::uint32_t kLength = 0x400;

    // A Quarn Controller II whose PIC has 4 KiB of program memory
    // (0x1000..0x2000): room for the test file, and a verify of a few dozen
    // round trips instead of two thousand.
    static SimConfig SmallBoard()
    {
        SimConfig config = DefaultSimConfig(FixtureType::Quarn2);
        config.boot.regions[0].length = 0x1000;
        return config;
    }

    // The board connects, "Firmware Upgrade" is answered OK and the window
    // has talked to the bootloader. From then on replies are awaited
    // `replyMs` at most; the connection itself keeps the window's own bound,
    // so a busy machine cannot fail it.
    void StartInBootloader(SimConfig config = SmallBoard(), int replyMs = 1000)
    {
        config.faults.reattachDelayMs = 5;
        board = f.PlugUsb(config);
        f.Start();
        ASSERT_TRUE(f.WaitConnected());
        f.Main()->ActionFirmwareUpgrade()->trigger();
        ASSERT_TRUE(WaitForLine("Device bootloader connected..."));
        ASSERT_TRUE(WaitIdle());
        Window()->Controller().SetReplyTimeout(std::chrono::milliseconds(replyMs));
        Window()->Controller().SetEraseTimeout(std::chrono::milliseconds(replyMs));
        SetChooser();
        f.boxes.clear();  // the main window's confirmation
    }
    // The file dialog answers with `choices` and records the folder offered.
    void SetChooser()
    {
        Window()->SetFileChooser([this](QWidget*, const QString& folder) {
            offered << folder;
            return choices.isEmpty() ? std::nullopt : choices.takeFirst();
        });
    }

    ui::FirmwareUpgradeWindow* Window() { return f.app->FormPICUpgrade(); }
    UpgradeController& Controller() { return Window()->Controller(); }
    QStringList Lines() { return Window()->ConsoleLines(); }
    QString LastLine()
    {
        const QStringList lines = Lines();
        return lines.isEmpty() ? QString() : lines.last();
    }
    bool WaitForLine(const QString& line)
    {
        return f.WaitFor([this, &line] { return Window()->isVisible() && Lines().contains(line); });
    }
    // The running command has ended and its result is on the console.
    bool WaitIdle(int ms = 20000)
    {
        return f.WaitFor([this] { return !Controller().Busy(); }, ms);
    }
    // Clicks a tool button or triggers a menu item by name, then waits for
    // the command it started to end.
    void Use(const char* control)
    {
        if (QToolButton* button = Button(control))
            button->click();
        else
            Item(control)->trigger();
        ASSERT_TRUE(WaitIdle()) << control;
    }
    QToolButton* Button(const char* name) { return Window()->findChild<QToolButton*>(QLatin1String(name)); }
    QAction* Item(const char* name) { return Window()->findChild<QAction*>(QLatin1String(name)); }
    QProgressBar* Progress() { return Window()->findChild<QProgressBar*>(QStringLiteral("progressUpgrade")); }
    QPushButton* CancelButton() { return Window()->findChild<QPushButton*>(QStringLiteral("btnCancel")); }
    // Bootloader requests the board received, by command code ("04": erase).
    int BootRequests(const char* code) const
    {
        return static_cast<int>(f.trace.filter(QStringLiteral("RX boot: %1 ").arg(QLatin1String(code))).size());
    }

    // A HEX file with kLength bytes from kStart in `folder`, then `more`.
    QString WriteHexFile(const QString& folder, const QByteArray& more = QByteArray())
    {
        QDir().mkpath(folder);
        QByteArray text;
        for (std::uint32_t a = kStart; a < kStart + kLength; a += 16) {
            std::vector<std::uint8_t> bytes(16);
            for (std::uint32_t i = 0; i < 16; ++i)
                bytes[i] = ImageByte(a + i);
            text += DataRecord(static_cast<std::uint16_t>(a), bytes) + "\r\n";
        }
        const QString path = QDir(folder).filePath(QStringLiteral("firmware.hex"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text + more + EndOfFileRecord() + "\r\n");
        return path;
    }
    void Open(const QString& path)
    {
        choices << path;
        Button("tbtnFileOpen")->click();
        ASSERT_EQ(LastLine(), QStringLiteral("Hex File imported successfully."));
    }
    void OpenFirmware() { Open(WriteHexFile(f.dir.filePath(QStringLiteral("hex")))); }

    // The 16 lines DisplayBuffer writes for 0x1000..0x1100 of `byteAt`.
    static QStringList Dump(const std::function<std::uint8_t(std::uint32_t)>& byteAt)
    {
        QStringList lines;
        for (std::uint32_t a = 0x1000; a < 0x1100; a += 16) {
            QString line = HexText(a, 4) + QLatin1Char(':');
            for (std::uint32_t i = 0; i < 16; ++i)
                line += HexText(byteAt(a + i), 2) + QLatin1Char(' ');
            lines << line;
        }
        return lines;
    }

    AppFixture f;
    SimBoard* board = nullptr;
    QList<std::optional<QString>> choices;
    QStringList offered;
};

}  // namespace qz::test
