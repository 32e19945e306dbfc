#include "zrimex/exportengine/ZRCSVExport.h"

#include "common/UTF8Conversion.h"
#include "common/ZRFileUtils.h"
#include "zrimex/exportengine/ZRExportException.h"
#include "platform/Format.h"
#include "platform/ReplaceFile.h"
#include "platform/Text.h"

#include <cstring>

namespace exportengine {

namespace {

// Quoted when it holds the separator, a double quote or a line break, so that a reader splits the line back
// into the same values; a double quote inside is doubled, where dropping quotes and apostrophes lost text.
void appendCsvValue(std::string& line, std::wstring_view value, wchar_t separator)
{
    const wchar_t special[] = {separator, L'"', L'\r', L'\n'};
    if (value.find_first_of(special, 0, 4) == std::wstring_view::npos) {
        line += zrcommon::toUTF8(value);
        return;
    }
    std::wstring quoted = L"\"";
    for (wchar_t c : value) {
        if (c == L'"')
            quoted += L'"';
        quoted += c;
    }
    quoted += L'"';
    line += zrcommon::toUTF8(quoted);
}

} // namespace

std::wstring ZRCSVExportItem::getItemAsString() const
{
    if (!dynamic_cast<const ZRCSVExport*>(getExportOwner()))
        throw ZRExportException(L"Engine is corrupted.");
    return zrcommon::fromUTF8(lineUtf8);
}

void ZRCSVExportItem::addValue(std::wstring_view value, wchar_t separatorStart, const std::string& separatorUtf8)
{
    if (hasValues)
        lineUtf8 += separatorUtf8;
    appendCsvValue(lineUtf8, value, separatorStart);
    hasValues = true;
}

ZRCSVExport::ZRCSVExport(const std::wstring& path, const std::wstring& valueSeparator, FileEncodingEnum fileEncoding,
                         bool overwriteFile)
    : separator(valueSeparator), separatorWithBlank(valueSeparator + L" "),
      separatorUtf8(zrcommon::toUTF8(separatorWithBlank)), encoding(fileEncoding), csvFilePath(path),
      overwrite(overwriteFile)
{
}

void ZRCSVExport::addNewRow() { addItem(new ZRCSVExportItem()); }

ZRCSVExportItem* ZRCSVExport::getLastCSVExportItem() const { return dynamic_cast<ZRCSVExportItem*>(getLastItem()); }

void ZRCSVExport::addValueToCurrentRow(const std::wstring& value)
{
    ZRCSVExportItem* row = getLastCSVExportItem();
    if (!row)
        throw ZRExportException(L"Critical error (there is no current row to add any value).");
    // A view of the value without its trailing line breaks: no copy per value.
    const size_t end = value.find_last_not_of(L"\r\n");
    row->addValue(std::wstring_view(value).substr(0, end == std::wstring::npos ? 0 : end + 1),
                  separatorWithBlank.front(), separatorUtf8);
}

void ZRCSVExport::endItem()
{
    const ZRCSVExportItem* row = getLastCSVExportItem();
    if (!row)
        return;
    if (!content.empty())
        content += "\r\n";
    content += row->getLineUtf8();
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
    const std::wstring text = zrcommon::fromUTF8(reason).substr(0, 255);
    throw ZRExportException(EXPORT_ERROR_CANNOT_WRITE, zrplatform::formatString(
                                                           L"Could not write to the target file. Reason: %s",
                                                           text.c_str()));
}

} // namespace exportengine
