#pragma once
#include "common/ZRLogFile.h"
#include "common/ZRMutex.h"

#include <list>
#include <map>
#include <string>

// The process-wide logger: categorised lines routed to log files. Any thread may log; every operation
// holds the logger's mutex for its whole duration. The program and the libraries share one object.
class ZRLog {
public:
    ZRLog() = default;
    ZRLog(const ZRLog&) = delete;
    ZRLog& operator=(const ZRLog&) = delete;
    virtual ~ZRLog() = default;

    bool createMutex() { return m_Mutex.create(); }

    // Mode 1 appends to the file, mode 2 truncates it. True when the file was added.
    bool addFile(int id, const std::string& path, int mode);
    // True when the category was added; ids and names are both unique.
    bool addCategory(int id, const std::string& name);
    bool routeCategory(int categoryId, int fileId);
    // Writes the message to every file the category is routed to; lines of unrouted categories are dropped.
    void write(int category, const std::string& message);
    // Whether a line of the category would reach a file: a caller can skip formatting one that would not.
    bool isRouted(int category);
    void closeAllFiles();

private:
    std::map<int, ZRLogFile> m_Files;
    std::map<int, std::string> m_Categories;
    std::map<int, std::list<int>> m_Routes;
    ZRMutex m_Mutex;
};

// The free functions work on the process's logger and do nothing (false, empty) when there is none.
ZRLog* ZRLogCreate();
void ZRLogDestroy();
bool ZRLogAddFile(int id, const std::string& path, int mode);
bool ZRLogAddCategory(int id, const std::string& name);
bool ZRLogRouteCategory(int categoryId, int fileId);
void ZRLogPrint(int category, const char* format, ...) __attribute__((format(printf, 2, 3)));
std::string ZRLogGetVersion();
