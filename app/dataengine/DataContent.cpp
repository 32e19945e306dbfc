// Pictures and attached files read when a view needs them, and the links and e-mail addresses of items.
#include "dataengine/Data.h"
#include "dataengine/OpenDatabase.h"

#include <algorithm>

#include "dataengine/AppServices.h"
#include "dataengine/File2.h"
#include "dataengine/Files.h"
#include "dataengine/Image.h"
#include "dataengine/Images.h"
#include "dataengine/MailTo.h"
#include "dataengine/ProgramHelpers.h"
#include "dataengine/UserDataSet.h"
#include "dataengine/UserEntity.h"
#include "platform/Text.h"

namespace dataengine {

namespace {

// Reads pictures and attached files from the database on demand and puts them in the serializer's
// collections, so that later requests can be answered from memory. The two read methods take the
// data mutex for the collections and the connection lock for the query, one after the other and
// not together. The remaining methods gather web or mail addresses, by category mask or by item
// ids, and pass them on to be opened as links or as one mail; their results count addresses.
constexpr int kWebAddresses = 1;
constexpr int kMailAddresses = 2;

bool isWebAddress(const std::wstring& link)
{
    const auto startsWith = [&](std::wstring_view prefix) {
        return link.size() >= prefix.size() && zrplatform::equalsNoCase(std::wstring_view(link).substr(0, prefix.size()), prefix);
    };
    return startsWith(L"http://") || startsWith(L"https://") || startsWith(L"www.");
}

} // namespace

bool Data::getImage(const int& id, Image* out)
{
    // Records read and written here belong to this database.
    const DatabaseScope scope(m_Connection);
    Images& images = m_Serializator.getImages();
    ZRMutexLocker lock(getMutex());
    lock.lock();
    if (images.get(id, out))
        return true;
    // runUpdatePass takes the connection lock first and the mutex inside it. Waiting for the
    // connection with the mutex held would reverse that order and could deadlock with a load or
    // save.
    lock.unlock();

    // Read outside the mutex; only the hand-over to the collection takes it.
    Image read;
    {
        const auto connection = lockConnection();
        m_Serializator.queryObject(read, false, id);
    }
    lock.lock();
    // Another thread may have stored the same picture while the mutex was free; that entry is kept
    // and this copy dropped.
    if (read.isLoaded() && !images.get(id))
        images.set(&read);
    return images.get(id, out);
}

bool Data::getFile(const int& id, File2* out)
{
    const DatabaseScope scope(m_Connection);
    Files& files = m_Serializator.getFiles();
    // The flags in the caller's object are input: they decide whether an entry without its content
    // is good enough.
    const bool wantsContent = (out->flags & File2::FLAG_CONTENT) != 0;
    ZRMutexLocker lock(getMutex());
    lock.lock();
    File2 probe(0);
    const bool known = files.get(id, &probe);
    // An entry known without its data falls through to a database read when the content is wanted.
    if (known && (probe.getData() || !wantsContent))
        return files.get(id, out);
    lock.unlock();

    if (!out->getData() && wantsContent) {
        {
            const auto connection = lockConnection();
            m_Serializator.queryObject(*out, false, id);
        }
        // The set is not conditional on the id being absent, as it is further down, because an
        // entry without content may already be there.
        if (out->isLoaded()) {
            lock.lock();
            if (const int sqlId = files.set(out))
                files.get(sqlId, out);
        }
        return true;
    }
    // Reached when content is not wanted, or when the caller's object already holds data.
    File2 read(0);
    {
        const auto connection = lockConnection();
        m_Serializator.queryObject(read, false, id);
    }
    lock.lock();
    if (read.isLoaded() && !files.get(id))
        files.set(&read);
    return files.get(id, out);
}

std::list<std::wstring> Data::collectLinksInCategory(const zrcommon::ZRBitMask& mask, int kinds)
{
    const DatabaseScope scope(m_Connection);
    std::list<std::wstring> links;
    ZRMutexLocker lock(getMutex());
    lock.lock();
    // The mutex stays held for the whole visit, since the visitor works on references to the
    // stored items.
    m_Serializator.getUserDataSet().visitAfter(0, m_Serializator.getUserDataSet().size(),
                                               [&](const zrdb::ZRSQLObject& object) {
                                                   const auto& item = static_cast<const UserEntity&>(object);
                                                   // One shared category is enough: mask 0110 selects
                                                   // an item filed under 0100.
                                                   if (item.cats_mask.intersects(mask))
                                                       item.collectLinks(links, kinds, false);
                                               });
    return links;
}

std::list<std::wstring> Data::collectLinksOfItems(const std::list<int>& ids, bool descriptionOnly, int kinds)
{
    const DatabaseScope scope(m_Connection);
    std::list<std::wstring> links;
    for (int id : ids)
        getUserItem(id).collectLinks(links, kinds, descriptionOnly);
    return links;
}

int Data::openCollectedLinks(const std::list<std::wstring>& links)
{
    std::list<std::wstring> web;
    std::copy_if(links.begin(), links.end(), std::back_inserter(web), isWebAddress);
    openLinks(web);
    return static_cast<int>(web.size());
}

int Data::mailToCollected(const std::list<std::wstring>& addresses)
{
    const std::list<std::wstring> plain = plainMailAddresses(addresses);
    const std::wstring url = makeMailtoUrl(plain);
    if (AppServices* services = getAppServices(); services && !url.empty())
        services->openUrl(url);
    // Counts the plain addresses even if no URL was opened.
    return static_cast<int>(plain.size());
}

int Data::openLinksInCategory(const zrcommon::ZRBitMask& mask)
{
    return openCollectedLinks(collectLinksInCategory(mask, kWebAddresses));
}

int Data::mailToCategory(const zrcommon::ZRBitMask& mask)
{
    return mailToCollected(collectLinksInCategory(mask, kMailAddresses));
}

int Data::openLinksOfItems(const std::list<int>& ids, bool descriptionOnly)
{
    return openCollectedLinks(collectLinksOfItems(ids, descriptionOnly, kWebAddresses));
}

int Data::mailToItems(const std::list<int>& ids, bool descriptionOnly)
{
    return mailToCollected(collectLinksOfItems(ids, descriptionOnly, kMailAddresses));
}

} // namespace dataengine
