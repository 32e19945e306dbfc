/*
 * Moves property values between a field and an edit. Loading values leaves the change marks alone,
 * so a reused object needs clearFlags first, or applyTo copies properties marked earlier.
 */
#include "dataengine/FieldChange.h"

#include <utility>

namespace dataengine {

void FieldChange::clearFlags()
{
    valueListChanged = requiredChanged = typeChanged = nameChanged = descriptionChanged = false;
    multilineChanged = representationChanged = uniqueChanged = initializeChanged = alignmentChanged = false;
    // Permissions reset to granted, matching the member defaults; applyTo does not consult them.
    uniqueAllowed = requiredAllowed = true;
}

Field& FieldChange::assignField(const Field& field)
{
    // Assigning through the base reference replaces only the Field part.
    Field& part = *this;
    part = field;
    return part;
}

void FieldChange::applyTo(Field& field) const
{
    if (nameChanged)
        field.setName(name());
    if (typeChanged)
        field.setType(type());
    const std::pair<bool, int> styleBits[] = {
        {requiredChanged, STYLE_REQUIRED}, {descriptionChanged, STYLE_DESCRIPTION}, {uniqueChanged, STYLE_UNIQUE},
        {multilineChanged, STYLE_MULTILINE}, {initializeChanged, STYLE_INITIALIZE}};
    // Merges bit by bit: style 5 with bit 2 edited on becomes 7.
    for (const auto& [changed, bit] : styleBits)
        if (changed)
            field.setStyle((field.style() & ~bit) | (style() & bit));
    if (alignmentChanged)
        field.setAlignment(alignment());
    if (representationChanged)
        field.setRep(rep());
    if (valueListChanged)
        field.setValueCollection(value_collection());
}

} // namespace dataengine
