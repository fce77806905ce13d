#include "sim/SimModels.h"

namespace qz {

QString SimModelName(TFixtureType model)
{
    switch (model) {
    case TFixtureType::ftyQuarn1: return QStringLiteral("quarn1");
    case TFixtureType::ftyQuarn2: return QStringLiteral("quarn2");
    case TFixtureType::ftyQuarn3: return QStringLiteral("quarn3");
    case TFixtureType::ftyGlenk1: return QStringLiteral("glenk1");
    case TFixtureType::ftyGlenk2: return QStringLiteral("glenk2");
    default: return {};
    }
}

std::optional<TFixtureType> SimModelFromName(const QString& name)
{
    for (const TFixtureType model : SIM_MODELS) {
        if (name.compare(SimModelName(model), Qt::CaseInsensitive) == 0)
            return model;
    }
    return std::nullopt;
}

QString SimModelDescription(TFixtureType model)
{
    switch (model) {
    case TFixtureType::ftyQuarn1: return QStringLiteral("Simulated Quarn Controller I");
    case TFixtureType::ftyQuarn2: return QStringLiteral("Simulated Quarn Controller II");
    case TFixtureType::ftyQuarn3: return QStringLiteral("Simulated Quarn Controller III");
    case TFixtureType::ftyGlenk1: return QStringLiteral("Simulated Glenk Controller I");
    case TFixtureType::ftyGlenk2: return QStringLiteral("Simulated Glenk Controller II");
    default: return {};
    }
}

bool IsUsbModel(TFixtureType model)
{
    return model != TFixtureType::ftyNONE && Ord(model) <= MaxHidFixtureType;
}

int LedCount(TFixtureType model)
{
    switch (model) {
    case TFixtureType::ftyQuarn1: return 4;
    case TFixtureType::ftyQuarn2: return 10;
    case TFixtureType::ftyQuarn3: return 10;
    case TFixtureType::ftyGlenk1: return 15;
    case TFixtureType::ftyGlenk2: return 6;
    default: return 0;
    }
}

int MotorCount(TFixtureType model)
{
    switch (model) {
    case TFixtureType::ftyQuarn1: return 4;
    case TFixtureType::ftyQuarn2: return 4;
    case TFixtureType::ftyQuarn3: return 2;
    default: return 0;
    }
}

int ScriptWordBytes(TFixtureType model)
{
    switch (model) {
    case TFixtureType::ftyQuarn1: return 4;
    case TFixtureType::ftyQuarn3:
    case TFixtureType::ftyGlenk2: return 5;
    default: return 8;
    }
}

bool ClockHasDate(TFixtureType model)
{
    return model == TFixtureType::ftyQuarn2 || model == TFixtureType::ftyGlenk1;
}

std::uint16_t ScriptAreaBase(TFixtureType model)
{
    switch (model) {
    case TFixtureType::ftyQuarn3: return 0x0040;
    case TFixtureType::ftyGlenk2: return 0x3400;
    default: return 0x0000;
    }
}

UsbIds DefaultUsbIds(TFixtureType model)
{
    switch (model) {
    case TFixtureType::ftyQuarn1: return {SIM_VENDOR_ID, 0x7A01};
    case TFixtureType::ftyQuarn2: return {SIM_VENDOR_ID, 0x7A02};
    case TFixtureType::ftyGlenk1: return {SIM_VENDOR_ID, 0x7A03};
    case TFixtureType::ftyQuarn3: return {SIM_VENDOR_ID, 0x7A04};
    case TFixtureType::ftyGlenk2: return {SIM_VENDOR_ID, 0x7A05};
    default: return {};
    }
}

}  // namespace qz
