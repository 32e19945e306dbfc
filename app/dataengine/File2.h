#pragma once
// A file attached to an item (table t9): its bytes encrypted with the attachment keys and packed into a
// one-entry ZIP archive ("data"), and an encrypted header with its dates and size ("data2"). Loaded one at
// a time, with its content (flags bit 0) or its header alone.
#include "common/ZRByteBuffer.h"
#include "platform/SystemTime.h"
#include "zrdb/ZRBLOBItem.h"
#include "zrdb/ZRSQLObject.h"

#include <string>

namespace dataengine {

class File2 : public zrdb::ZRSQLObject {
    ZR_DECLARE_DYNCREATE(File2)

public:
    enum FlagsEnum { FLAG_CONTENT = 1 };
    // The largest file that is attached: its encrypted and packed form must still fit a row's 32-bit size.
    static constexpr int kMaxFileSize = 0x7FFFFFFF - (16 << 20);

    explicit File2(int fileFlags = 0);
    File2(const File2& other);
    File2& operator=(const File2& other);
    ~File2() override = default;

    // 0 loaded; 1 no such file; 2 cannot be read or too large; 16 in use; 23 empty.
    int loadFromFile(const std::wstring& path);
    // Writes the content as a new file inside the folder; the name is reduced to a plain file name and
    // gets "(n)" before its extension while the name is taken. 0 written; 2 cannot be written; 3 no content.
    int saveToFolder(const std::wstring& folder, const std::wstring& name, std::wstring& writtenPath) const;
    int getSize() const;
    const unsigned char* getData() const;

    bool initialize(const zrdb::ZRSQLObject* other) override;
    int getUpdateQuery(std::wstring& query, bool store, bool count) override;

    zrdb::ZRBLOBItem content;
    zrcommon::ZRByteBuffer data;
    int flags;
    SYSTEMTIME creationDate{};
    SYSTEMTIME modificationDate{};
    int size = 0;
    zrcommon::ZRByteBuffer header;

protected:
    bool initialize() override;
    std::wstring getTableName() const override { return L"t9"; }

private:
    void bindColumns();
    void copyFrom(const File2& other);
};

// A file name that stays inside the folder it is written to: its last path component, with control
// characters replaced; "attachment" for a name that is empty, "." or "..".
std::wstring safeFileName(const std::wstring& name);

} // namespace dataengine
