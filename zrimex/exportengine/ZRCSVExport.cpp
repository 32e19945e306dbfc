#include "zrimex/exportengine/ZRCSVExport.h"

#include "common/ZRFileUtils.h"
#include "zrimex/exportengine/ZRExportException.h"
#include "platform/Format.h"
#include "platform/ReplaceFile.h"
#include "platform/Text.h"

#include <cstring>

namespace exportengine {

namespace {

// Quoted when it holds the separator, a double quote or a line break, so that a reader splits the line back
// into the same values; a double quote inside is doubled.
void appendCsvValue(std::wstring& line, const std::wstring& value, wchar_t separator)
{
    const wchar_t special[] = {separator, L'"', L'\r', L'\n'};
    if (value.find_first_of(special, 0, 4) == std::wstring::npos) {
        line += value;
        return;
    }
    line += L'"';
    for (wchar_t c : value) {
        if (c == L'"')
            line += L'"';
        line += c;
    }
    line += L'"';
}

} // namespace

std::wstring ZRCSVExportItem::getItemAsString() const
{
    const auto* owner = dynamic_cast<const ZRCSVExport*>(getExportOwner());
    if (!owner)
        throw ZRExportException(L"Engine is corrupted.");
    const std::wstring sep = owner->getSeparator() + L" ";
    std::wstring line;
    for (size_t i = 0; i < values.size(); ++i) {
        appendCsvValue(line, values[i], sep.front());
        if (i + 1 < values.size())
            line += sep;
    }
    return line;
}

ZRCSVExport::ZRCSVExport(const std::wstring& path, const std::wstring& valueSeparator, FileEncodingEnum fileEncoding,
                         bool overwriteFile)
    : separator(valueSeparator), encoding(fileEncoding), csvFilePath(path), overwrite(overwriteFile)
{
}

void ZRCSVExport::addNewRow() { addItem(new ZRCSVExportItem()); }

ZRCSVExportItem* ZRCSVExport::getLastCSVExportItem() const { return dynamic_cast<ZRCSVExportItem*>(getLastItem()); }

void ZRCSVExport::addValueToCurrentRow(const std::wstring& value)
{
    ZRCSVExportItem* row = getLastCSVExportItem();
    if (!row)
        throw ZRExportException(L"Critical error (there is no current row to add any value).");
    const size_t end = value.find_last_not_of(L"\r\n");
    row->addValue(end == std::wstring::npos ? std::wstring() : value.substr(0, end + 1));
}

void ZRCSVExport::endItem()
{
    const ZRCSVExportItem* row = getLastCSVExportItem();
    if (!row)
        return;
    if (!content.empty())
        content += "\r\n";
    content += zrplatform::toUtf8(row->getItemAsString());
}

void ZRCSVExport::flush()
{
    if (!overwrite && zrcommon::ZRFileUtils::fileExists(csvFilePath))
        throw ZRExportException(EXPORT_ERROR_FILE_EXISTS,
                                zrplatform::formatString(L"File %s already exists.", csvFilePath.c_str()));
    if (encoding != FILE_ENCODING_UTF8)
        throw ZRExportException(L"Unknown output file encoding.");
    const int error = zrplatform::replaceFileContents(csvFilePath, content);
    if (error == 0)
        return;
    const char* reason = std::strerror(error);
    if (!reason || !*reason)
        throw ZRExportException(EXPORT_ERROR_CANNOT_WRITE, L"Could not write to the target file. Reason: unknown.");
    const std::wstring text = zrplatform::fromUtf8(reason).substr(0, 255);
    throw ZRExportException(EXPORT_ERROR_CANNOT_WRITE, zrplatform::formatString(
                                                           L"Could not write to the target file. Reason: %s",
                                                           text.c_str()));
}

} // namespace exportengine
