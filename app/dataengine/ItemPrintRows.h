#pragma once
// What a print job puts into its printout: for the item list a page-number row, the column headings and one
// row per item; for the shown item a header row and a framed box (name above value) per field.
#include <string>
#include <vector>

#include "dataengine/Field.h"
#include "dataengine/FontSetting.h"
#include "zrimex/printengine/ZRTextPrintPrimitive.h"

namespace printengine {
class ZRPrintout;
}

namespace dataengine {

class UserEntity;

enum PrintRequestEnum : int { PRINT_REQUEST_ITEM_LIST = 1, PRINT_REQUEST_SHOWN_ITEM = 2 };

class ItemPrintRows {
public:
    struct Fonts {
        LOGFONTW list{};
        LOGFONTW value{};
        LOGFONTW label{};
    };

    // The printout stays the caller's and must outlive this object; the fonts are copied.
    ItemPrintRows(printengine::ZRPrintout& printout, int request, bool singleForm, const Fonts& fonts);

    // The row heading every page of the item list: the page number of the total.
    void addListPageNumber();
    // The row heading every page of the shown item: its form, its dates, and the page number.
    void addShownItemHeader(const UserEntity& item, const std::wstring& dateTimeMask);
    // The rows of one item for the request; with heading, the item list's column headings instead of its
    // values (the shown item ignores it). ZRPrintException for a request other than the two.
    void addItem(const UserEntity& item, bool heading);

private:
    void addListRow(const UserEntity& item, bool heading);
    void addFieldBoxes(const UserEntity& item);
    // The item's fields in tab order; valid until the next call.
    const std::vector<const Field*>& inTabOrder(const UserEntity& item);

    printengine::ZRPrintout& m_Printout;
    int m_nRequest;
    bool m_bSingleForm;
    // Shared by every cell of the job rather than copied into each.
    printengine::SharedFont m_ListFont;
    printengine::SharedFont m_ValueFont;
    printengine::SharedFont m_LabelFont;
    // Reused from item to item.
    std::vector<const Field*> m_Ordered;
};

} // namespace dataengine
