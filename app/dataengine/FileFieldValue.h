#pragma once
// The value of a file field: the attached files with their versions, and the files added and removed
// since the value was stored. It lives in the field's value text as the hex text of an XML document.
#include <list>
#include <string>

#include "platform/SystemTime.h"

namespace dataengine {

struct FileFieldEntry {
    std::wstring org_fname;
    std::wstring internal_fname;
    int version = 0;
    std::wstring text; // a caption shown instead of org_fname when not empty
    SYSTEMTIME date_added{};
};

class FileFieldValue {
public:
    FileFieldValue() = default;
    // Throws ZRCryptException, as fromString does.
    explicit FileFieldValue(const std::wstring& stored);

    void clear();
    // Empty when the hex conversion fails.
    std::wstring toString() const;
    // False, with the record cleared, for an empty text or a document that does not read. A text that is
    // not hex throws ZRCryptException, the record cleared.
    bool fromString(const std::wstring& stored);
    // The value of a stored text, empty for one that is not hex: what lists, searches and sorts show.
    static FileFieldValue shownValue(const std::wstring& stored);

    std::wstring getDisplayText() const;
    std::wstring getLastFileName() const;

    int max_version = 1;
    std::list<FileFieldEntry> files;
    std::list<FileFieldEntry> deleted_files;
    std::list<FileFieldEntry> added_files;

private:
    bool readDocument(const std::wstring& xml);
};

} // namespace dataengine
