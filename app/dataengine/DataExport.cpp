// Data: the export thread's jobs and the default columns of a CSV export.
#include "dataengine/Data.h"

#include "common/ZRMutex.h"
#include "dataengine/ExportJobRun.h"
#include "dataengine/FieldTypes.h"
#include "zrimex/exportengine/ZRExportMapping.h"

namespace dataengine {

// Runs the export thread's job through a temporary ExportJobRun and builds the default column
// mapping for an export. The mapping depends on the current search: its categories either share
// one form, whose fields become columns, or fall back to a single description column.
bool Data::runExportJob()
{
    return ExportJobRun(*this).run();
}

void Data::fillExportMapping(exportengine::ZRExportMapping* mapping)
{
    mapping->clear();
    const SearchData criteria = getSearchData();
    int formId = -1;
    bool singleForm = false;
    Entity form;
    {
        ZRMutexLocker lock(getMutex());
        lock.lock();
        singleForm = m_Serializator.getCategories().getCommonFormId(criteria.cats_mask, formId);
        // The definition is copied because the pointer is only good under the mutex. A form id
        // without a definition counts as no common form.
        if (const Entity* found = singleForm ? m_Serializator.getEntityDefs().findByDefId(formId) : nullptr)
            form = *found;
        else
            singleForm = false;
    }
    if (singleForm) {
        for (const auto& [orderId, field] : form.fields)
            if (field.rep() != REP_LABEL && field.rep() != REP_IMAGE)
                mapping->addMappingItem(field.name(), orderId, field.name(), true);
    } else
        mapping->addMappingItem(L"Description", -10, L"Description", true);
    mapping->addMappingItem(L"Creation date", -20, L"Creation date", true);
    mapping->addMappingItem(L"Modification date", -30, L"Modification date", true);
}

} // namespace dataengine
