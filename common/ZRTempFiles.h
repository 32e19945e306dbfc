#pragma once
// The process-wide list of temporary files (copies of attachments written for viewing or dragging out),
// deleted at shut-down. Used from the user-interface thread only.
#include <string>
#include <vector>

namespace zrcommon {

class ZRTempFiles {
public:
    static ZRTempFiles& getInstance();
    // Deletes what it can (deleteAll) and forgets the list; a later getInstance starts a new one.
    static void release();

    // Appends the path unless the same text (case-sensitive) is listed already.
    void add(const std::wstring& path);
    // Newest first: deletes each listed file, and each listed folder when it is empty; an entry stays listed
    // when it could not be deleted or names nothing.
    void deleteAll();

    const std::vector<std::wstring>& paths() const { return m_Paths; }

    ~ZRTempFiles();

private:
    ZRTempFiles() = default;

    std::vector<std::wstring> m_Paths;
};

} // namespace zrcommon
