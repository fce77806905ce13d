/*
 * Answers the simulator's questions about a model by looking up its row in the model table, so
 * each model's traits live in one place.
 */
#include "sim/SimModels.h"

namespace qz {

std::vector<FixtureType> SimModels()
{
    std::vector<FixtureType> models;
    // The rows' order becomes the order of the returned list.
    for (const ModelTraits& row : ModelTraits::All())
        models.push_back(row.type);
    return models;
}

QString SimModelName(FixtureType model)
{
    return ModelTraits::Of(model).cliName;
}

std::optional<FixtureType> SimModelFromName(const QString& name)
{
    if (const ModelTraits* row = ModelTraits::ByCliName(name))
        return row->type;
    return std::nullopt;
}

QString SimModelDescription(FixtureType model)
{
    return ModelTraits::Of(model).simDescription;
}

bool IsUsbModel(FixtureType model)
{
    return ModelTraits::Of(model).IsUsb();
}

int LedCount(FixtureType model)
{
    return ModelTraits::Of(model).ledCount;
}

int MotorCount(FixtureType model)
{
    return ModelTraits::Of(model).motorCount;
}

int ScriptWordBytes(FixtureType model)
{
    return ModelTraits::Of(model).WordBytes();
}

bool ClockHasDate(FixtureType model)
{
    return ModelTraits::Of(model).clockHasDate;
}

std::uint16_t ScriptAreaBase(FixtureType model)
{
    return ModelTraits::Of(model).scriptAreaBase;
}

UsbIds DefaultUsbIds(FixtureType model)
{
    const ModelTraits& row = ModelTraits::Of(model);
    // A type with no known row gets zero vendor and product ids rather than the shared simulator
    // vendor.
    if (!row.Known())
        return {};
    // Known models share SIM_VENDOR_ID and differ only by their row's product id.
    return {SIM_VENDOR_ID, row.simProductId};
}

}  // namespace qz
