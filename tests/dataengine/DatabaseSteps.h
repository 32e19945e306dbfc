#pragma once
// Steps the engine's tests take on a database file as the program does: a form with a title field, an item
// stored with its title, and a file opened and loaded with its password.
#include "common/UTF8Conversion.h"
#include "dataengine/Data.h"
#include "dataengine/Entity.h"
#include "dataengine/OpenDatabase.h"
#include "dataengine/UserEntity.h"

#include <string>

namespace dataengine::test {

constexpr int TITLE_FIELD = 1; // order id of the form's value field

inline Entity makeForm(const std::wstring& name)
{
    Entity form(name);
    form.addField(L"Title:", 1, 1, 0, zrplatform::RECT{10, 10, 60, 24}, false);
    form.addField(L"Title", 1, 2, 1, zrplatform::RECT{70, 10, 300, 30}, false);
    return form;
}

// Stores the item with that id (-1: a new one of the form) with the title; answers its id.
inline int storeTitle(Data& data, const Entity& form, int id, const std::wstring& title)
{
    UserEntity item;
    if (id == -1) {
        item.defid = form.defid;
        const DatabaseScope scope(*data.getConnection());
        item.updateFromDefinition(form, true);
    } else
        static_cast<Entity&>(item) = data.getUserItem(id);
    item.fields.at(TITLE_FIELD).value = title;
    data.saveUserItem(item, nullptr);
    return item.id;
}

// Opens the file for loading with the password: the open's code when that fails, 11 when the password does
// not match the file's (the program asks again before loading), else 0.
inline int openWithPassword(Data& data, const std::wstring& path, const std::wstring& password)
{
    data.closeDatabase();
    const int opened = data.openDatabase(path, false);
    if (opened != 0)
        return opened;
    const std::string bytes = zrcommon::toUTF8(password);
    if (!data.getSerializator().getFileHeader().getPasswordHash().verify(zrcommon::ZRByteBuffer(
            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int32_t>(bytes.size()))))
        return 11;
    data.setPassword(password);
    return 0;
}

// Opens the file and loads it on the calling thread: a failed open's code, else the load's result.
inline int openAndLoad(Data& data, const std::wstring& path, const std::wstring& password = std::wstring())
{
    const int opened = openWithPassword(data, path, password);
    return opened != 0 ? opened : data.runUpdate(false, path);
}

} // namespace dataengine::test
