/*
 * Keeps one lazily created list of paths; releasing it runs the destructor, which makes a last
 * attempt to delete what is still listed.
 */
#include "common/ZRTempFiles.h"

#include "common/UTF8Conversion.h"
#include "common/ZRFileUtils.h"

#include <algorithm>
#include <memory>
#include <unistd.h>

namespace zrcommon {

namespace {

std::unique_ptr<ZRTempFiles>& instance()
{
    // A list that was never released is destroyed with this static, so deletion is then tried at
    // process exit.
    static std::unique_ptr<ZRTempFiles> files;
    return files;
}

bool deleteEntry(const std::wstring& path)
{
    if (ZRFileUtils::fileExists(path))
        return ::unlink(zrcommon::toUTF8(path).c_str()) == 0;
    if (ZRFileUtils::directoryExists(path))
        return ZRFileUtils::removeDirectory(path);
    return false;
}

} // namespace

ZRTempFiles& ZRTempFiles::getInstance()
{
    std::unique_ptr<ZRTempFiles>& files = instance();
    if (!files)
        files.reset(new ZRTempFiles());
    return *files;
}

void ZRTempFiles::release() { instance().reset(); }

ZRTempFiles::~ZRTempFiles() { deleteAll(); }

void ZRTempFiles::add(const std::wstring& path)
{
    if (std::find(m_Paths.begin(), m_Paths.end(), path) == m_Paths.end())
        m_Paths.push_back(path);
}

void ZRTempFiles::deleteAll()
{
    // Going backwards, an erase shifts only entries already visited, and files added after their
    // folder are deleted before the folder's turn comes.
    for (size_t i = m_Paths.size(); i-- > 0;) {
        if (deleteEntry(m_Paths[i]))
            m_Paths.erase(m_Paths.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

} // namespace zrcommon
