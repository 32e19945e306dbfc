#pragma once
// While one is in scope on a thread, the records made there are left unencrypted: the object keeps a placeholder
// for its record and the scope keeps the record's UTF-8 text, which the connection takes into its write and
// encrypts when the write runs. A save makes its writes under the lock that keeps the objects from changing, and
// encrypting 100,000 records there held every window waiting on that lock for seconds.
#include "common/ZRByteBuffer.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zrdb {

class ZRUnsealedRecords {
public:
    ZRUnsealedRecords();
    ~ZRUnsealedRecords();
    ZRUnsealedRecords(const ZRUnsealedRecords&) = delete;
    ZRUnsealedRecords& operator=(const ZRUnsealedRecords&) = delete;

    // The innermost scope of this thread; null outside every scope.
    static ZRUnsealedRecords* current();
    // Keeps the text's UTF-8 and answers the placeholder the object holds in place of the record.
    zrcommon::ZRByteBuffer keep(const std::wstring& text);
    // The UTF-8 text that the buffer stands for, taken out of the scope; none for any other buffer.
    std::optional<std::string> take(const zrcommon::ZRByteBuffer& buffer);
    // Whether a text kept is still to be taken.
    bool holdsAny() const { return !m_Texts.empty(); }

private:
    // Each text by the address of its placeholder's byte.
    std::vector<std::pair<const unsigned char*, std::string>> m_Texts;
    ZRUnsealedRecords* m_pPrevious;
};

} // namespace zrdb
