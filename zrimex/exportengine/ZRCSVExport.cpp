#include "zrimex/exportengine/ZRCSVExport.h"

#include "common/UTF8Conversion.h"
#include "common/ZRFileUtils.h"
#include "zrimex/exportengine/ZRExportException.h"
#include "platform/Format.h"
#include "platform/ReplaceFile.h"
#include "platform/Text.h"

#include <algorithm>
#include <cstring>

namespace exportengine {

namespace {

// The content grows by blocks of twice the last one's size, from 64 KiB up to 8 MiB: a small export takes
// little, a large one few blocks, and nothing is ever copied to make room.
constexpr size_t FIRST_BLOCK = size_t{64} << 10;
constexpr size_t LARGEST_BLOCK = size_t{8} << 20;

bool needsQuotes(std::wstring_view value, wchar_t separator)
{
    // No early exit: the whole value in one pass that the compiler vectorises.
    bool special = false;
    for (wchar_t c : value)
        special |= (c == separator) | (c == L'"') | (c == L'\r') | (c == L'\n');
    return special;
}

// Quoted when it holds the separator, a double quote or a line break, so that a reader splits the line back
// into the same values; a double quote inside is doubled, where dropping quotes and apostrophes lost text.
// The UTF-8 goes straight into the line. As every conversion does, the text ends at a NUL in the value.
void appendCsvValue(std::string& line, std::wstring_view value, wchar_t separator)
{
    if (!needsQuotes(value, separator)) {
        zrcommon::appendUTF8(line, value);
        return;
    }
    const std::wstring_view text = value.substr(0, value.find(L'\0'));
    line += '"';
    size_t from = 0;
    for (size_t quote = text.find(L'"'); quote != std::wstring_view::npos; quote = text.find(L'"', from)) {
        zrcommon::appendUTF8(line, text.substr(from, quote + 1 - from));
        line += '"';
        from = quote + 1;
    }
    zrcommon::appendUTF8(line, text.substr(from));
    // Closed also when a NUL ended the text: an open quote would run the rest of the file into this value.
    line += '"';
}

} // namespace

std::wstring ZRCSVExportItem::getItemAsString() const
{
    const auto* owner = dynamic_cast<const ZRCSVExport*>(getExportOwner());
    if (!owner)
        throw ZRExportException(L"Engine is corrupted.");
    return zrcommon::fromUTF8(owner->lineOf(*this));
}

ZRCSVExport::ZRCSVExport(const std::wstring& path, const std::wstring& valueSeparator, FileEncodingEnum fileEncoding,
                         bool overwriteFile)
    : separator(valueSeparator), separatorWithBlank(valueSeparator + L" "),
      separatorUtf8(zrcommon::toUTF8(separatorWithBlank)), encoding(fileEncoding), csvFilePath(path),
      overwrite(overwriteFile)
{
}

void ZRCSVExport::addNewRow()
{
    if (current && !currentLineInContent) {
        // The row's line as it stands is not in the content: the row keeps its own copy.
        current->kept = currentLine;
        current->line = current->kept;
    }
    auto* row = new ZRCSVExportItem();
    addItem(row);
    current = row;
    currentLine.clear();
    currentLineInContent = false;
}

void ZRCSVExport::addValueToCurrentRow(std::wstring_view value)
{
    if (!current)
        throw ZRExportException(L"Critical error (there is no current row to add any value).");
    // The value without its trailing line breaks.
    const size_t end = value.find_last_not_of(L"\r\n");
    value = value.substr(0, end == std::wstring_view::npos ? 0 : end + 1);
    if (current->hasValues)
        currentLine += separatorUtf8;
    appendCsvValue(currentLine, value, separatorWithBlank.front());
    current->hasValues = true;
    currentLineInContent = false;
}

char* ZRCSVExport::extendContent(size_t size)
{
    if (content.empty() || content.back().capacity - content.back().size < size) {
        const size_t grown = content.empty() ? FIRST_BLOCK : std::min(content.back().capacity * 2, LARGEST_BLOCK);
        Block block;
        block.capacity = std::max(grown, size);
        block.bytes.reset(new char[block.capacity]);
        content.push_back(std::move(block));
    }
    Block& last = content.back();
    char* at = last.bytes.get() + last.size;
    last.size += size;
    contentSize += size;
    return at;
}

void ZRCSVExport::endItem()
{
    if (!current)
        return;
    const bool lineBreak = contentSize != 0;
    char* at = extendContent((lineBreak ? 2 : 0) + currentLine.size());
    if (lineBreak) {
        std::memcpy(at, "\r\n", 2);
        at += 2;
    }
    if (!currentLine.empty())
        std::memcpy(at, currentLine.data(), currentLine.size());
    current->line = std::string_view(at, currentLine.size());
    current->kept.clear();
    currentLineInContent = true;
}

void ZRCSVExport::flush()
{
    if (!overwrite && zrcommon::ZRFileUtils::fileExists(csvFilePath))
        throw ZRExportException(EXPORT_ERROR_FILE_EXISTS,
                                zrplatform::formatString(L"File %s already exists.", csvFilePath.c_str()));
    if (encoding != FILE_ENCODING_UTF8)
        throw ZRExportException(L"Unknown output file encoding.");
    std::vector<std::string_view> parts;
    parts.reserve(content.size());
    for (const Block& block : content)
        parts.emplace_back(block.bytes.get(), block.size);
    const int error = zrplatform::replaceFileContents(csvFilePath, parts);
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
