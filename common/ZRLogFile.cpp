/*
 * Builds a log line, collects lines in memory and writes them to the file in one go when the
 * threshold is reached or the file closes.
 */
#include "common/ZRLogFile.h"

std::string ZRLogFile::makeLine(const std::string& message, const std::string& categoryName, const std::tm& now) const
{
    // With all three parts off the message goes out unchanged, without an added line break.
    if (!showTime && !showDate && !showCategory)
        return message;

    char text[32];
    std::string stamp;
    if (showTime)
        stamp.assign(text, std::strftime(text, sizeof text, "%H:%M", &now));
    if (!stamp.empty())
        stamp += ' ';
    if (showDate)
        stamp.append(text, std::strftime(text, sizeof text, "%d-%m-%Y", &now));

    std::string line = "[";
    if (!stamp.empty())
        line += stamp + ' ';
    if (showCategory)
        line += categoryName;
    line += "] ";
    line += message;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    line += '\n';
    return line;
}

void ZRLogFile::append(const std::string& line)
{
    buffer += line;
    bufferedLength += static_cast<int>(line.size());
    // With the default threshold of 0 each line is written at once.
    if (bufferedLength >= flushThreshold)
        flush();
}

void ZRLogFile::flush()
{
    if (file && bufferedLength > 0) {
        std::fwrite(buffer.data(), 1, buffer.size(), file.get());
        std::fflush(file.get());
    }
    // The buffer is emptied even without an open file, so lines appended after close are dropped.
    bufferedLength = 0;
    buffer.clear();
}

void ZRLogFile::close()
{
    flush();
    file.reset();
}
