#pragma once

// What provision records of one board: when, which board, the serial
// number drawn and what became of it, and every step's result.

#include "core/common/DeviceStatus.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace qz::cli {

class ProvisionRecord {
public:
    enum class NumberState {
        None,         // nothing drawn
        Sent,         // sent to the board, not read back yet
        Written,      // read back from the board
        Unconfirmed,  // sent, but the board could not be asked again
        Spoiled,      // drawn but not written: used up, never handed out again
    };

    // The board was taken into service.
    void Begin(const DeviceStatus& status);
    bool Started() const { return started_; }
    void SetFirmware(const DeviceStatus& status);

    void NumberDrawn(const QString& serialNumber);
    void SetNumberState(NumberState state) { state_ = state; }
    const QString& SerialNumber() const { return serialNumber_; }

    void AddStep(const QString& step, bool ok, const QString& message);

    QString IdentityText() const;
    // "VN090001 provisioned (Quarn Controller II, firmware 2.05)".
    QString Summary() const;
    QJsonObject Json() const;

private:
    bool started_ = false;
    QDateTime time_;
    QString modelId_;
    QString model_;
    QString firmware_;
    QString serialBefore_;
    QString serialNumber_;
    NumberState state_ = NumberState::None;
    QJsonArray steps_;
    bool failed_ = false;
};

}  // namespace qz::cli
