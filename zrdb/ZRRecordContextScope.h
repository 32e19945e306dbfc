#pragma once
#include "zrdb/ZRRecordContext.h"

namespace zrdb {

// Makes one database's record context the one that record objects on this thread read and write with, for
// the life of the scope. The connection opens one around every operation on its records, so an object
// reaches the keys, header and properties of the database it belongs to, whichever other database is open
// on another thread. Scopes nest and end on the thread that opened them, the inner one first.
class ZRRecordContextScope {
public:
    explicit ZRRecordContextScope(ZRRecordContext context);
    // Replaces only the keys; the part in force stays.
    explicit ZRRecordContextScope(std::shared_ptr<const ZRRecordCipher> cipher);
    ZRRecordContextScope(const ZRRecordContextScope&) = delete;
    ZRRecordContextScope& operator=(const ZRRecordContextScope&) = delete;
    ~ZRRecordContextScope();

    // The context in force on this thread; empty outside every scope.
    static ZRRecordContext current();
    // Null outside every scope, or inside the scope of a database that has no key.
    static const ZRRecordCipher* currentCipher();
    // Null outside every scope, or when the database in scope has no part attached.
    static ZRRecordContextPart* currentPart();

private:
    ZRRecordContext m_Context;
    const ZRRecordContextScope* m_pPrevious;
};

} // namespace zrdb
