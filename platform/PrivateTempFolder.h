#pragma once
// A folder only the user can enter, for temporary copies of decrypted content (attachments opened for viewing,
// files dragged out of a form). Each process has its own sub-folder named after its process id; folders left
// behind by processes that have ended are removed when a new one is made, and the process's own folder goes
// when the object goes.
#include <cstddef>
#include <mutex>
#include <string>

namespace zrplatform {

class PrivateTempFolder {
public:
    // parentFolder holds the per-process folders; it is created private (0700) when missing and refused when it
    // is a link, belongs to someone else or is open to others.
    explicit PrivateTempFolder(std::wstring parentFolder);
    ~PrivateTempFolder();
    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

    // The program's folder: $XDG_RUNTIME_DIR/fwk, else <XDG cache folder>/fwk/temp; removed at exit.
    static PrivateTempFolder& forProcess();

    // The process's folder, made on the first call; empty when it cannot be made safely.
    std::wstring path();
    // Removes the process's folder with everything in it; a later path() makes a new one.
    void remove();

    // Creates a new file (never an existing file, never through a link) readable by the user alone and writes
    // the bytes into it. On failure nothing is left behind, and an existing file is not touched.
    static bool writeNewFile(const std::wstring& path, const void* data, size_t size);

private:
    bool parentIsPrivate() const;
    void removeFoldersOfEndedProcesses() const;

    std::wstring m_sParentFolder;
    std::wstring m_sPath;
    std::mutex m_Mutex;
};

} // namespace zrplatform
