#pragma once
// A CSV export: rows of text values collected while the job runs, written as one UTF-8 file (no byte-order
// mark) by flush. Lines are joined by CR LF, none after the last; values by the separator and one blank.
#include "zrimex/exportengine/ZRCSVExportItem.h"
#include "zrimex/exportengine/ZRExport.h"

#include <string>

namespace exportengine {

enum FileEncodingEnum : int { FILE_ENCODING_UTF8 = 1 };

class ZRCSVExport : public ZRExport {
public:
    ZRCSVExport(const std::wstring& csvFilePath, const std::wstring& separator, FileEncodingEnum encoding,
                bool overwrite);

    void addNewRow();
    // Line breaks at the end of the value are dropped.
    void addValueToCurrentRow(const std::wstring& value);
    // Appends the last row to the content.
    void endItem() override;
    // Writes the content beside the target and renames it over; on any failure the target stays as it was.
    void flush() override;

    const std::wstring& getSeparator() const { return separator; }
    const std::wstring& getCSVFilePath() const { return csvFilePath; }

protected:
    ZRCSVExportItem* getLastCSVExportItem() const;

private:
    std::wstring separator;
    // What goes between two values; its first character (a blank without a separator) makes a value quoted.
    std::wstring separatorWithBlank;
    std::string separatorUtf8;
    FileEncodingEnum encoding;
    // The finished rows, already in UTF-8: a quarter of the memory wide text would take.
    std::string content;
    std::wstring csvFilePath;
    bool overwrite;
};

} // namespace exportengine
