#include "dataengine/FileFieldValue.h"

#include "common/DateTimeMasks.h"
#include "common/SystemTimes.h"
#include "common/UTF8Conversion.h"
#include "common/crypt/ZRCryptException.h"
#include "dataengine/ProgramHelpers.h"
#include "dataengine/ValueParsing.h"
#include "platform/Format.h"
#include "platform/Text.h"

#include <tinyxml.h>

namespace dataengine {

namespace {

constexpr const wchar_t* ZERO_STORED_DATE = L"0&0";

// The stored date keeps only what the database's date/time mask shows.
std::wstring toStoredDateAdded(const SYSTEMTIME& date)
{
    const std::wstring mask = getProperties()->getDateTimeMask();
    const std::wstring stored = storedDateFromText(zrcommon::formatDateTime(mask, date), mask);
    return stored.empty() ? std::wstring(ZERO_STORED_DATE) : stored;
}

TiXmlElement entryElement(const FileFieldEntry& entry)
{
    TiXmlElement element("singlefile");
    element.SetAttribute("date_added", zrplatform::toTinyXmlText(toStoredDateAdded(entry.date_added)));
    element.SetAttribute("internal_fname", zrplatform::toTinyXmlText(entry.internal_fname));
    element.SetAttribute("org_fname", zrplatform::toTinyXmlText(entry.org_fname));
    element.SetAttribute("version", entry.version);
    element.InsertEndChild(TiXmlText(zrplatform::toTinyXmlText(entry.text)));
    return element;
}

void addList(TiXmlElement& root, const char* name, const std::list<FileFieldEntry>& entries)
{
    TiXmlElement list(name);
    for (const FileFieldEntry& entry : entries)
        list.InsertEndChild(entryElement(entry));
    root.InsertEndChild(list);
}

bool readEntry(const TiXmlElement& element, FileFieldEntry& entry)
{
    std::wstring dateAdded;
    if (!readTextAttribute(&element, "date_added", dateAdded)
        || !readTextAttribute(&element, "internal_fname", entry.internal_fname)
        || !readTextAttribute(&element, "org_fname", entry.org_fname) || !readIntAttribute(&element, "version", entry.version))
        return false;
    entry.date_added = storedDateToSystemTime(dateAdded);
    entry.text = elementText(element);
    return true;
}

bool readList(const TiXmlElement& root, const char* name, std::list<FileFieldEntry>& entries)
{
    const TiXmlElement* list = root.FirstChildElement(name);
    if (!list)
        return true;
    for (const TiXmlElement* child = list->FirstChildElement(); child; child = child->NextSiblingElement()) {
        FileFieldEntry entry;
        if (!readEntry(*child, entry))
            return false;
        entries.push_back(entry);
    }
    return true;
}

} // namespace

FileFieldValue::FileFieldValue(const std::wstring& stored)
{
    fromString(stored);
}

void FileFieldValue::clear()
{
    max_version = 1;
    files.clear();
    deleted_files.clear();
    added_files.clear();
}

std::wstring FileFieldValue::toString() const
{
    TiXmlElement root("file");
    root.SetAttribute("max_version", max_version);
    addList(root, "files", files);
    addList(root, "added_files", added_files);
    addList(root, "deleted_files", deleted_files);
    std::string document;
    document << root;
    try {
        return toHexText(zrcommon::fromUTF8(document));
    } catch (const zrcrypt::ZRCryptException&) {
        return std::wstring();
    }
}

bool FileFieldValue::fromString(const std::wstring& stored)
{
    clear();
    if (stored.empty())
        return false;
    if (!readDocument(fromHexText(stored))) {
        clear();
        return false;
    }
    return true;
}

FileFieldValue FileFieldValue::shownValue(const std::wstring& stored)
{
    // A damaged stored value shows as no files: thrown out of a list's paint it would end the program.
    try {
        return FileFieldValue(stored);
    } catch (const zrcrypt::ZRCryptException&) {
        return FileFieldValue();
    }
}

bool FileFieldValue::readDocument(const std::wstring& xml)
{
    TiXmlDocument document;
    if (!parseOlderDocument(xml, document))
        return false;
    const TiXmlElement* root = document.RootElement();
    if (!root || !zrplatform::equalsNoCase(zrcommon::fromUTF8(root->Value()), L"file"))
        return false;
    if (!readIntAttribute(root, "max_version", max_version))
        return false;
    return readList(*root, "files", files) && readList(*root, "added_files", added_files)
        && readList(*root, "deleted_files", deleted_files);
}

std::wstring FileFieldValue::getDisplayText() const
{
    const std::wstring mask = getProperties()->getDateTimeMask();
    std::wstring text;
    for (const FileFieldEntry& entry : files) {
        if (!text.empty())
            text += L' ';
        text += zrplatform::formatString(L"%s %s %s", zrcommon::formatDateTime(mask, entry.date_added).c_str(),
                                         entry.text.c_str(), entry.org_fname.c_str());
    }
    return text;
}

std::wstring FileFieldValue::getLastFileName() const
{
    if (files.empty())
        return L"<empty>";
    const FileFieldEntry& last = files.back();
    return last.text.empty() ? last.org_fname : last.text;
}

} // namespace dataengine
