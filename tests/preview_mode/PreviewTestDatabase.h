#pragma once
// An open database in memory for the item browser's tests: two forms ("Contact": name and mail as
// description fields, a code; "Note": a title), nested categories, and items filed under them. Also a
// settings host that records its listeners, and the message dispatcher the windows need.
#include "common/ThreadPool.h"
#include "common/ZRMutex.h"
#include "dataengine/Categories.h"
#include "dataengine/Data.h"
#include "dataengine/FieldTypes.h"
#include "dataengine/OpenDatabase.h"
#include "dataengine/UserDataSet.h"
#include "dataengine/UserEntity.h"
#include "platform/MessageDispatcher.h"
#include "platform/qt/QtMessageDispatcher.h"

#include <QCoreApplication>
#include "preview_mode/PreviewHost.h"

#include <algorithm>
#include <string>
#include <vector>

namespace previewtest {

using namespace dataengine;

inline void installDispatcher()
{
    // One dispatcher per thread: another test of this program may have made it.
    if (zrplatform::MessageDispatcher::forCurrentThread() == nullptr)
        static zrplatform::QtMessageDispatcher dispatcher;
}

// Lets the windows handle what the engine has posted them (which may start runs) and waits until no
// sort/filter run is going, so that a test's own run is the last one.
inline void settle(Data& data)
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
        while (data.getSortFilterThread().isRunning())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QCoreApplication::processEvents();
}

class RecordingHost : public preview_mode::PreviewHost {
public:
    void addSettingsListener(zrplatform::HWND window) override { listeners.push_back(window); }
    void removeSettingsListener(zrplatform::HWND window) override
    {
        listeners.erase(std::remove(listeners.begin(), listeners.end(), window), listeners.end());
    }
    zrcommon::ThreadPool* getThreadPool() const override { return &pool; }
    std::vector<zrplatform::HWND> listeners;
    mutable zrcommon::ThreadPool pool;
};

class PreviewTestDatabase {
public:
    // Categories: Work (Clients, Suppliers), Home, Notes.
    explicit PreviewTestDatabase(int contacts = 0, int notes = 0) : data(true)
    {
        const RECT place{0, 0, 100, 20};
        contact = Entity(L"Contact");
        contact.addField(L"Name", TYPE_TEXT, REP_EDITBOX, STYLE_DESCRIPTION, place, false);
        contact.addField(L"Mail", TYPE_TEXT, REP_EDITBOX, STYLE_DESCRIPTION, place, false);
        contact.addField(L"Code", TYPE_INTEGER, REP_EDITBOX, 0, place, false);
        data.saveEntityDef(contact);
        note = Entity(L"Note");
        note.addField(L"Title", TYPE_TEXT, REP_EDITBOX, STYLE_DESCRIPTION, place, false);
        data.saveEntityDef(note);
        data.addRootCategory(L"Work");
        data.addRootCategory(L"Home");
        data.addRootCategory(L"Notes");
        data.addCategory(L"Clients", category(L"Work"));
        data.addCategory(L"Suppliers", category(L"Work"));
        for (int i = 0; i < contacts; ++i)
            addContact(L"Person " + std::to_wstring(1000 + (i * 7919) % 1000), L"p" + std::to_wstring(i) + L"@example.org",
                       i, i % 3 == 0 ? L"Clients" : i % 3 == 1 ? L"Suppliers" : L"Home");
        for (int i = 0; i < notes; ++i)
            addNote(L"Note " + std::to_wstring(i), L"Notes");
    }

    Category category(const std::wstring& name)
    {
        ZRMutexLocker locker(data.getMutex());
        locker.lock();
        for (const Category& c : data.getSerializator().getCategories().getAllCategories()) {
            if (c.getName() == name)
                return c;
        }
        return Category();
    }
    zrcommon::ZRBitMask mask(const std::wstring& name) { return category(name).getValue(); }

    int addContact(const std::wstring& name, const std::wstring& mail, int code, const std::wstring& categoryName)
    {
        return addItem(contact, {name, mail, std::to_wstring(code)}, categoryName);
    }
    int addNote(const std::wstring& title, const std::wstring& categoryName)
    {
        return addItem(note, {title}, categoryName);
    }
    int addItem(const Entity& form, const std::vector<std::wstring>& values, const std::wstring& categoryName)
    {
        UserEntity made;
        made.defid = form.defid;
        {
            const DatabaseScope scope(*data.getConnection());
            made.updateFromDefinition(form, true);
        }
        int orderId = 0;
        for (const std::wstring& value : values)
            made.fields.at(orderId++).value = value;
        if (!categoryName.empty())
            made.cats_mask = mask(categoryName);
        data.saveUserItem(made, 0);
        return made.id;
    }
    UserEntity item(int id)
    {
        ZRMutexLocker locker(data.getMutex());
        locker.lock();
        return *data.getSerializator().getUserDataSet().findById(id);
    }
    bool exists(int id)
    {
        ZRMutexLocker locker(data.getMutex());
        locker.lock();
        return data.getSerializator().getUserDataSet().findById(id)->id == id;
    }
    // The criteria: only these categories, nothing searched.
    void filterBy(std::initializer_list<const wchar_t*> names)
    {
        SearchData criteria;
        for (const wchar_t* name : names)
            criteria.addCategories(mask(name));
        data.setSearchData(criteria, 0);
    }

    Data data;
    Entity contact;
    Entity note;
};

} // namespace previewtest

namespace zrcommon {
// Masks print as their text in failures.
inline void PrintTo(const ZRBitMask& mask, std::ostream* out)
{
    *out << '"' << std::string(mask.getMask().begin(), mask.getMask().end()) << '"';
}
} // namespace zrcommon
