#pragma once
#include "zrdb/ZRRecordCipher.h"

#include <memory>

namespace zrdb {

// Makes one database's record cipher the one that record objects on this thread encrypt and decrypt with,
// for the life of the scope. The connection opens one around every operation on its records, so objects
// reach the keys of the database they belong to; scopes nest, and another thread is never affected.
class ZRRecordCipherScope {
public:
    explicit ZRRecordCipherScope(std::shared_ptr<const ZRRecordCipher> cipher);
    ZRRecordCipherScope(const ZRRecordCipherScope&) = delete;
    ZRRecordCipherScope& operator=(const ZRRecordCipherScope&) = delete;
    ~ZRRecordCipherScope();

    // Null outside every scope, or inside the scope of a connection that has no key.
    static const ZRRecordCipher* current();

private:
    std::shared_ptr<const ZRRecordCipher> m_pCipher;
    const ZRRecordCipher* m_pPrevious;
};

} // namespace zrdb
