#pragma once

// "Set S/N" as an operation: the serial number is the edit's text, or is
// drawn from the shared list for the connected model (the lock another
// station holds is waited for without blocking: retried on timers up to the
// list's lock wait), and sent to the board (0xF6, eight bytes). The board
// does not answer. A number drawn is used up whether or not it reaches the
// board, as the list has always worked.

#include "core/diagnostics/SerialNumberList.h"
#include "core/scripts/BoardOperation.h"

#include <QDateTime>
#include <QLocale>

#include <functional>
#include <memory>
#include <optional>

namespace qz {

class SerialNumberWriteOperation : public BoardOperation {
    Q_OBJECT
public:
    // The typed serial number.
    SerialNumberWriteOperation(const BoardRequestContext& context, QString serialNumber, QObject* parent = nullptr);
    // A number drawn from `list`.
    SerialNumberWriteOperation(const BoardRequestContext& context, std::unique_ptr<SerialNumberList> list,
                               QObject* parent = nullptr);
    ~SerialNumberWriteOperation() override;

    // When the assignment is recorded (tests give their own).
    void SetClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }
    void SetLocale(const QLocale& locale) { locale_ = locale; }
    const QString& SerialNumber() const { return serialNumber_; }

signals:
    // A number was drawn from the list (and used up).
    void serialNumberDrawn(const QString& serialNumber);

protected:
    void Begin() override;

private:
    void TryDraw();
    void SendNumber();

    std::unique_ptr<SerialNumberList> list_;
    QString serialNumber_;
    std::function<QDateTime()> clock_;
    QLocale locale_;
    QString section_;
    QString record_;
    QElapsedTimer lockWaited_;
};

}  // namespace qz
