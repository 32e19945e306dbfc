#pragma once
// A CSV export: rows of text values collected while the job runs, written as one UTF-8 file (no byte-order
// mark) by flush. Lines are joined by CR LF, none after the last; values by the separator and one blank.
#include "zrimex/exportengine/ZRCSVExportItem.h"
#include "zrimex/exportengine/ZRExport.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace exportengine {

enum FileEncodingEnum : int { FILE_ENCODING_UTF8 = 1 };

class ZRCSVExport final : public ZRExport {
public:
    ZRCSVExport(const std::wstring& csvFilePath, const std::wstring& separator, FileEncodingEnum encoding,
                bool overwrite);

    void addNewRow();
    // Line breaks at the end of the value are dropped.
    void addValueToCurrentRow(std::wstring_view value);
    // Appends the last row to the content.
    void endItem() override;
    // Writes the content beside the target and renames it over; on any failure the target stays as it was.
    void flush() override;

    const std::wstring& getSeparator() const { return separator; }
    const std::wstring& getCSVFilePath() const { return csvFilePath; }

protected:
    ZRCSVExportItem* getLastCSVExportItem() const { return current; }

private:
    friend class ZRCSVExportItem;

    // A piece of the content: allocated once, never moved, so that finished rows can point into it.
    struct Block {
        std::unique_ptr<char[]> bytes;
        size_t size = 0;
        size_t capacity = 0;
    };

    // Room for `size` more bytes at the end of the content, in one block.
    char* extendContent(size_t size);
    // The UTF-8 line of a row: the current row's is the line buffer.
    std::string_view lineOf(const ZRCSVExportItem& row) const { return &row == current ? currentLine : row.line; }

    std::wstring separator;
    // What goes between two values; its first character (a blank without a separator) makes a value quoted.
    std::wstring separatorWithBlank;
    std::string separatorUtf8;
    FileEncodingEnum encoding;
    // The finished rows, already in UTF-8 (a quarter of the memory wide text would take), in blocks that are
    // appended to without moving what is there.
    std::vector<Block> content;
    size_t contentSize = 0;
    // The last row (the one values go to) and its line; whether that line, as it stands, is the row's line
    // in the content.
    ZRCSVExportItem* current = nullptr;
    std::string currentLine;
    bool currentLineInContent = false;
    std::wstring csvFilePath;
    bool overwrite;
};

} // namespace exportengine
