#include "core/panels/FeatureListOpening.h"

namespace qz {

FeatureListOpening OpenFeatureList(bool listVisible, std::uint8_t focused, std::uint8_t n, std::uint16_t features)
{
    FeatureListOpening opening;
    // Open on the focused LED's field: this click closes it.
    if (listVisible && n == focused) {
        opening.focus = focused;
        return opening;
    }
    opening.show = true;
    opening.focus = n;
    opening.items = FeatureListItemsFor(features);
    return opening;
}

}  // namespace qz
