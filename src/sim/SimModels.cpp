#include "sim/SimModels.h"

namespace qz {

std::vector<TFixtureType> SimModels()
{
    std::vector<TFixtureType> models;
    for (const ModelTraits& row : ModelTraits::All())
        models.push_back(row.type);
    return models;
}

QString SimModelName(TFixtureType model)
{
    return ModelTraits::Of(model).cliName;
}

std::optional<TFixtureType> SimModelFromName(const QString& name)
{
    if (const ModelTraits* row = ModelTraits::ByCliName(name))
        return row->type;
    return std::nullopt;
}

QString SimModelDescription(TFixtureType model)
{
    return ModelTraits::Of(model).simDescription;
}

bool IsUsbModel(TFixtureType model)
{
    return ModelTraits::Of(model).IsUsb();
}

int LedCount(TFixtureType model)
{
    return ModelTraits::Of(model).ledCount;
}

int MotorCount(TFixtureType model)
{
    return ModelTraits::Of(model).motorCount;
}

int ScriptWordBytes(TFixtureType model)
{
    return ModelTraits::Of(model).WordBytes();
}

bool ClockHasDate(TFixtureType model)
{
    return ModelTraits::Of(model).clockHasDate;
}

std::uint16_t ScriptAreaBase(TFixtureType model)
{
    return ModelTraits::Of(model).scriptAreaBase;
}

UsbIds DefaultUsbIds(TFixtureType model)
{
    const ModelTraits& row = ModelTraits::Of(model);
    if (!row.Known())
        return {};
    return {SIM_VENDOR_ID, row.simProductId};
}

}  // namespace qz
