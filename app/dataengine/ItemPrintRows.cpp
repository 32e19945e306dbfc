/*
 * Builds the rows of a print job in a printout: one table row per item for the list, or two
 * stacked rows per field for a shown item. The printout is filled in sequence: a row is opened, a
 * cell is added to it, and the borders that follow belong to that cell, so the order of the calls
 * shapes the page. Column headings and item values go through the same code, which keeps the
 * columns in step. The text cells share the job's fonts, and the field order is worked out anew
 * for each item in one reused vector.
 */
#include "dataengine/ItemPrintRows.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "dataengine/FieldTypes.h"
#include "dataengine/UserEntity.h"
#include "platform/Format.h"
#include "zrimex/printengine/ZRPageNumberPrintPrimitive.h"
#include "zrimex/printengine/ZRPrintException.h"
#include "zrimex/printengine/ZRPrintout.h"

namespace dataengine {

namespace {

using printengine::BORDER_BOTTOM;
using printengine::BORDER_LEFT;
using printengine::BORDER_RIGHT;
using printengine::BORDER_TOP;

constexpr double kBodyBorderMM = 0.3;
constexpr double kHeadingBorderMM = 0.5;

AlignEnum alignmentOf(const Field& field)
{
    return static_cast<AlignEnum>(field.alignment());
}

} // namespace

ItemPrintRows::ItemPrintRows(printengine::ZRPrintout& printout, int request, bool singleForm, const Fonts& fonts)
    : m_Printout(printout), m_nRequest(request), m_bSingleForm(singleForm),
      m_ListFont(std::make_shared<const LOGFONTW>(fonts.list)),
      m_ValueFont(std::make_shared<const LOGFONTW>(fonts.value)),
      m_LabelFont(std::make_shared<const LOGFONTW>(fonts.label))
{
}

void ItemPrintRows::addListPageNumber()
{
    m_Printout.addPrintRow(printengine::PRINT_ROW_HEADER);
    m_Printout.addPrintItem(
        new printengine::ZRPageNumberPrintPrimitive(*m_ListFont, printengine::PAGE_NUMBER_OF_TOTAL, ALIGN_RIGHT, 0));
}

void ItemPrintRows::addShownItemHeader(const UserEntity& item, const std::wstring& dateTimeMask)
{
    std::wstring text = zrplatform::formatString(L"%s created: %s, last modified: %s", item.name.c_str(),
                                                 item.getCreationDateText(dateTimeMask).c_str(),
                                                 item.getModificationDateText(dateTimeMask).c_str());
    m_Printout.addPrintRow(printengine::PRINT_ROW_HEADER);
    m_Printout.addPrintItem(new printengine::ZRTextPrintPrimitive(std::move(text), m_LabelFont, ALIGN_LEFT, 0.8));
    // This cell gets no right border and the page number cell no left one, so the two together
    // read as one frame.
    m_Printout.addBorder(BORDER_TOP, kHeadingBorderMM);
    m_Printout.addBorder(BORDER_BOTTOM, kHeadingBorderMM);
    m_Printout.addBorder(BORDER_LEFT, kHeadingBorderMM);
    m_Printout.addPrintItem(
        new printengine::ZRPageNumberPrintPrimitive(*m_LabelFont, printengine::PAGE_NUMBER_OF_TOTAL, ALIGN_RIGHT, 0.2));
    m_Printout.addBorder(BORDER_TOP, kHeadingBorderMM);
    m_Printout.addBorder(BORDER_BOTTOM, kHeadingBorderMM);
    m_Printout.addBorder(BORDER_RIGHT, kHeadingBorderMM);
}

void ItemPrintRows::addItem(const UserEntity& item, bool heading)
{
    // The constructor accepts any request number, so an unknown one first shows here, when an item
    // is added.
    switch (m_nRequest) {
    case PRINT_REQUEST_ITEM_LIST:
        addListRow(item, heading);
        break;
    case PRINT_REQUEST_SHOWN_ITEM:
        addFieldBoxes(item);
        break;
    default:
        throw printengine::ZRPrintException(L"Unrecognized print request.");
    }
}

void ItemPrintRows::addListRow(const UserEntity& item, bool heading)
{
    m_Printout.addPrintRow(heading ? printengine::PRINT_ROW_HEADER : printengine::PRINT_ROW_BODY);
    const double border = heading ? kHeadingBorderMM : kBodyBorderMM;
    // Unless the job is for a single form, the row is one cell with the item's description, and no
    // field columns are made.
    if (!m_bSingleForm) {
        m_Printout.addPrintItem(new printengine::ZRTextPrintPrimitive(heading ? L"Description" : item.getDescription(),
                                                                      m_ListFont, ALIGN_LEFT, 0));
        m_Printout.addAllBorders(border);
        return;
    }
    // The heading row and the item rows pass the same filter in the same order, so each name
    // stands above its values, provided the heading is made from an item of the same form.
    for (const Field* field : inTabOrder(item)) {
        if (!(field->style() & STYLE_DESCRIPTION))
            continue;
        // Headings are aligned left whatever the field's own alignment, which applies to the
        // values alone.
        m_Printout.addPrintItem(heading
                                    ? new printengine::ZRTextPrintPrimitive(field->name(), m_ListFont, ALIGN_LEFT, 0)
                                    : new printengine::ZRTextPrintPrimitive(field->getDisplayText(), m_ListFont,
                                                                            alignmentOf(*field), 0));
        m_Printout.addAllBorders(border);
    }
}

void ItemPrintRows::addFieldBoxes(const UserEntity& item)
{
    for (const Field* field : inTabOrder(item)) {
        if (field->rep() == REP_LABEL)
            continue;
        // The name's row has no bottom border and the value's row no top one, so both rows form
        // one box with no line between name and value.
        m_Printout.addPrintRow(printengine::PRINT_ROW_BODY);
        m_Printout.addPrintItem(new printengine::ZRTextPrintPrimitive(field->name(), m_LabelFont, ALIGN_LEFT, 0));
        m_Printout.addBorder(BORDER_TOP, kBodyBorderMM);
        m_Printout.addBorder(BORDER_LEFT, kBodyBorderMM);
        m_Printout.addBorder(BORDER_RIGHT, kBodyBorderMM);
        m_Printout.addPrintRow(printengine::PRINT_ROW_BODY);
        m_Printout.addPrintItem(
            new printengine::ZRTextPrintPrimitive(field->getDisplayText(), m_ValueFont, alignmentOf(*field), 0));
        m_Printout.addBorder(BORDER_LEFT, kBodyBorderMM);
        m_Printout.addBorder(BORDER_RIGHT, kBodyBorderMM);
        m_Printout.addBorder(BORDER_BOTTOM, kBodyBorderMM);
    }
}

// The pointers lead into item.fields, so the item must stay alive and its fields in place while
// the list is used. A second call within a loop over the result would clear the very vector being
// walked.
const std::vector<const Field*>& ItemPrintRows::inTabOrder(const UserEntity& item)
{
    // Clearing keeps the vector's storage, which spares an allocation for each further item.
    m_Ordered.clear();
    for (const auto& [orderId, field] : item.fields)
        m_Ordered.push_back(&field);
    // The fields come keyed by order id, so their tab order has to be made here. Sorting pointers
    // leaves the item itself untouched.
    std::sort(m_Ordered.begin(), m_Ordered.end(),
              [](const Field* first, const Field* second) { return Field::lessByTabOrder(*first, *second); });
    return m_Ordered;
}

} // namespace dataengine
