#pragma once
// What the form window's tests share: the message dispatcher of the user-interface thread, the settings,
// a data engine with the Contact form, and a box answerer that follows a script.
#include "dataengine/Data.h"
#include "dataengine/FieldTypes.h"
#include "dataengine/OpenDatabase.h"
#include "dataengine/UserEntity.h"
#include "dataview/DataDialog.h"
#include "dataview/FieldCtrl.h"
#include "platform/MessageDispatcher.h"
#include "platform/qt/QtMessageDispatcher.h"
#include "tests/dataengine/TestServices.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/ScriptedAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <deque>
#include <iterator>
#include <list>

namespace formtest {

using namespace dataengine;
using dataview::DataDialog;
using dataview::FieldCtrl;
using fwktest::ScriptedAnswerer;
using zrplatform::RECT;

enum ContactField { LABEL, NAME, NOTES, KIND, BORN, MEETING };

// Label, one-line Name (Required), multi-line Notes, Kind (Required combo), Born (date), Meeting (date and
// time). Notes comes first in tab order, then Name and the rest in field order.
inline Entity makeContactForm()
{
    Entity form(L"Contact");
    form.addField(L"Contact details", TYPE_TEXT, REP_LABEL, 0, RECT{10, 10, 150, 26}, false);
    form.addField(L"Name", TYPE_TEXT, REP_EDITBOX, STYLE_REQUIRED, RECT{160, 10, 360, 32}, false);
    form.addField(L"Notes", TYPE_TEXT, REP_EDITBOX, STYLE_MULTILINE, RECT{160, 40, 360, 100}, false);
    form.addField(L"Kind", TYPE_TEXT, REP_COMBOBOX, STYLE_REQUIRED, RECT{160, 110, 300, 132}, false);
    form.addField(L"Born", TYPE_DATE, REP_DATETIME, 0, RECT{160, 140, 300, 162}, false);
    form.addField(L"Meeting", TYPE_DATETIME, REP_DATETIME, 0, RECT{160, 170, 400, 192}, false);
    form.fields.at(KIND).editValueCollection().addValue(L"Friend", TYPE_TEXT);
    form.fields.at(KIND).editValueCollection().addValue(L"Colleague", TYPE_TEXT);
    const int tabOrders[] = {-1, 1, 0, 2, 3, 4};
    for (int orderId = LABEL; orderId <= MEETING; ++orderId)
        form.fields.at(orderId).setTabOrder(tabOrders[orderId]);
    return form;
}

// The id of the Kind list's entry at that place.
inline std::wstring kindId(const Entity& form, int index)
{
    std::list<ValueCollectionItem> items;
    form.fields.at(KIND).value_collection().getItems(items, TYPE_TEXT);
    return std::to_wstring(std::next(items.begin(), index)->id);
}

// A new item of the form, as the item browser hands one to the form window.
inline UserEntity newItem(Data& data, const Entity& form)
{
    UserEntity item;
    item.defid = form.defid;
    const DatabaseScope scope(*data.getConnection());
    item.updateFromDefinition(form, true);
    return item;
}

class FormTest : public fwktest::GuiTest {
protected:
    FormTest()
    {
        // One per thread: the designer's tests may have made it already.
        if (zrplatform::MessageDispatcher::forCurrentThread() == nullptr)
            static zrplatform::QtMessageDispatcher dispatcher;
        services.settings.forms_color.red = 0xE0;
        services.settings.forms_color.green = 0xF0;
        services.settings.forms_color.blue = 0xD0;
    }

    // The field control whose windows hold the widget; null when none does.
    static const FieldCtrl* owner(const DataDialog& dialog, const QWidget* widget)
    {
        for (const FieldCtrl* control : dialog.getFieldControls()) {
            QWidget* window = const_cast<FieldCtrl*>(control)->getFocusWindow();
            if (window != nullptr && widget != nullptr && (window == widget || window->isAncestorOf(widget)))
                return control;
        }
        return nullptr;
    }

    static FieldCtrl* control(const DataDialog& dialog, int orderId)
    {
        for (FieldCtrl* c : dialog.getFieldControls())
            if (c->getField().orderid() == orderId && c->getField().type() != TYPE_FILE)
                return c;
        return nullptr;
    }

    template <class T> static T* window(const DataDialog& dialog, int orderId)
    {
        return qobject_cast<T*>(control(dialog, orderId)->getFocusWindow());
    }

    test::TestServices services;
    Data data{true};
};

} // namespace formtest
