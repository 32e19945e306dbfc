#pragma once
// An edit of the designer's property grid: the edited property values in a field, and for each property
// whether the user touched it, so that only touched properties are copied onto every selected field.
#include "dataengine/Field.h"

namespace dataengine {

class FieldChange : public Field {
public:
    FieldChange() = default;

    void clearFlags();
    Field& assignField(const Field& field);
    // Copies the touched properties onto the field; its ids, tab order, rectangle and value stay.
    void applyTo(Field& field) const;

    bool valueListChanged = false;
    bool requiredChanged = false;
    bool typeChanged = false;
    bool nameChanged = false;
    bool descriptionChanged = false;
    bool multilineChanged = false;
    bool representationChanged = false;
    bool uniqueChanged = false;
    bool initializeChanged = false;
    bool uniqueAllowed = true;
    bool requiredAllowed = true;
    bool alignmentChanged = false;
};

} // namespace dataengine
