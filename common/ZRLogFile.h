#pragma once
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

// One output file of the logger with its line layout and its buffer of lines not yet written.
struct ZRLogFile {
    struct Closer {
        void operator()(FILE* f) const { std::fclose(f); }
    };

    std::string path;
    int id = 0;
    std::unique_ptr<FILE, Closer> file;
    int mode = 0; // 1 append, 2 truncate
    bool showTime = true;
    bool showDate = true;
    bool showCategory = true;
    int flushThreshold = 0;
    int bufferedLength = 0;
    std::string buffer;

    // "[HH:MM DD-MM-YYYY category] message", with the message's trailing line breaks replaced by one "\n".
    std::string makeLine(const std::string& message, const std::string& categoryName, const std::tm& now) const;
    // Buffers the line and writes the buffer out once it reaches the threshold.
    void append(const std::string& line);
    void flush();
    void close();
};
