// Data: loading a database of the older single-file format.
#include "dataengine/Data.h"

#include "common/UTF8Conversion.h"
#include "common/ZRLog.h"
#include "dataengine/OlderFormatReader.h"
#include "platform/CFile.h"

namespace dataengine {

namespace {
constexpr int LOG_ERROR = 10002;
}

// Such a file is only read; it stays held open until the database is closed or converted. The result is
// posted by the caller once this returns, so a failed load has let go of the file by then.
int Data::serializeArchive(bool /*store*/)
{
    m_Serializator.suspendChangeNotices(true);
    const std::wstring path = getFilePath();
    int result = 2;
    if (!openArchiveFile(path, false))
        ZRLogPrint(LOG_ERROR, "The file %s cannot be opened.", zrcommon::toUTF8(path).c_str());
    else {
        try {
            result = OlderFormatReader(*this, *m_pArchiveFile).read();
        } catch (...) {
            m_pArchiveFile.reset();
            m_Serializator.suspendChangeNotices(false);
            throw;
        }
        if (result != 0)
            m_pArchiveFile.reset();
    }
    m_Serializator.suspendChangeNotices(false);
    return result;
}

} // namespace dataengine
