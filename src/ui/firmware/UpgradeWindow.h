#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace qz::ui {

// The firmware upgrade window ("Firmware Upgrade"), shown modally while the
// board's bootloader is attached. Its console takes the upgrade's lines.
class TformPICUpgrade : public QWidget {
    Q_OBJECT
public:
    explicit TformPICUpgrade(QWidget* parent = nullptr);

    void AddConsoleLine(const QString& text);
    QStringList ConsoleLines() const;
    void ClearConsole();

private:
    QPlainTextEdit* memoUpgradeConsole_ = nullptr;
};

}  // namespace qz::ui
