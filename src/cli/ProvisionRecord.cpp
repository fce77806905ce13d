/*
 * Builds what provision records of one board. Begin takes the board's identity at connect,
 * NumberDrawn and SetNumberState follow the serial number drawn, and AddStep collects each step's
 * result. Json turns all of it into the object that becomes one line of the record file, and
 * Summary gives the short text the operator sees.
 */
#include "cli/ProvisionRecord.h"

#include "cli/BoardCommand.h"

namespace qz::cli {

namespace {

// Names each number state for the record; None, and any value outside the enum, gives "none".
QString StateName(ProvisionRecord::NumberState state)
{
    switch (state) {
    case ProvisionRecord::NumberState::Sent: return QStringLiteral("sent");
    case ProvisionRecord::NumberState::Written: return QStringLiteral("written");
    case ProvisionRecord::NumberState::Unconfirmed: return QStringLiteral("unconfirmed");
    case ProvisionRecord::NumberState::Spoiled: return QStringLiteral("spoiled");
    case ProvisionRecord::NumberState::None: break;
    }
    return QStringLiteral("none");
}

}  // namespace

void ProvisionRecord::Begin(const DeviceStatus& status)
{
    started_ = true;
    // Local time of the connect, written in ISO form by Json.
    time_ = QDateTime::currentDateTime();
    const QJsonObject identity = IdentityJson(status);
    modelId_ = identity.value(QStringLiteral("model")).toString();
    model_ = identity.value(QStringLiteral("model_name")).toString();
    // The serial number the board reported before provisioning, kept apart from the one drawn.
    serialBefore_ = identity.value(QStringLiteral("serial_number")).toString();
    SetFirmware(status);
}

void ProvisionRecord::SetFirmware(const DeviceStatus& status)
{
    firmware_ = IdentityJson(status).value(QStringLiteral("firmware")).toString();
}

void ProvisionRecord::NumberDrawn(const QString& serialNumber)
{
    serialNumber_ = serialNumber;
    // A drawn number counts as sent until the caller sets another state.
    state_ = NumberState::Sent;
}

void ProvisionRecord::AddStep(const QString& step, bool ok, const QString& message)
{
    // failed_ only ever goes from false to true: one failed step marks the whole board failed, and
    // later steps that succeed do not clear it.
    failed_ = failed_ || !ok;
    steps_.append(QJsonObject{{QStringLiteral("step"), step},
                              {QStringLiteral("result"), ok ? QStringLiteral("ok") : QStringLiteral("failed")},
                              {QStringLiteral("message"), message}});
}

QString ProvisionRecord::IdentityText() const
{
    return QStringLiteral("%1, serial number %2, firmware %3").arg(model_, serialBefore_, firmware_);
}

QString ProvisionRecord::Summary() const
{
    // With no number drawn the text starts with a space, as serialNumber_ is empty.
    return QStringLiteral("%1 %2 (%3, firmware %4)")
        .arg(serialNumber_, failed_ ? QStringLiteral("failed") : QStringLiteral("provisioned"), model_, firmware_);
}

QJsonObject ProvisionRecord::Json() const
{
    QJsonObject o{{QStringLiteral("time"), time_.toString(Qt::ISODate)},
                  {QStringLiteral("model"), modelId_},
                  {QStringLiteral("model_name"), model_},
                  {QStringLiteral("serial_number"), serialNumber_},
                  {QStringLiteral("serial_number_state"), StateName(state_)},
                  {QStringLiteral("serial_number_before"), serialBefore_},
                  {QStringLiteral("firmware"), firmware_},
                  {QStringLiteral("result"), failed_ ? QStringLiteral("failed") : QStringLiteral("ok")},
                  {QStringLiteral("steps"), steps_}};
    return o;
}

}  // namespace qz::cli
