#pragma once
// What a sorted list draws in one cell: an image, a line of text chunks of which some are links, or a
// plain text when there are no chunks; and how much of a long text a line or a message box is handed.
#include <QString>

#include <cstddef>
#include <string>
#include <vector>

namespace zrgui {

// A cell shows one line: more characters than this never fit, so no more of a text is handed to a cell,
// measured or drawn. Laying out a whole huge value for each paint took seconds and hundreds of MB per click.
// Tree rows, column headers, the form choice's entries, the designer's cells and captions, and a field's name on the
// form and its extent, one line each, are cut the same way; so is a file's caption, as no file's name is longer.
constexpr size_t MAX_CELL_CHARACTERS = 4096;

// The text as a one-line cell, row or caption is handed it: its first MAX_CELL_CHARACTERS characters.
inline QString lineText(const std::wstring& text)
{
    return QString::fromStdWString(text.substr(0, MAX_CELL_CHARACTERS));
}

// A message box lays out its whole text, wrapped, for each of its size questions: a message of a megabyte took it
// 15 s to show, one of 20 MB minutes. A message longer than MAX_CELL_CHARACTERS keeps its beginning and its end.
inline QString messageText(const QString& text)
{
    const auto half = static_cast<qsizetype>(MAX_CELL_CHARACTERS / 2);
    if (text.size() <= 2 * half)
        return text;
    // Neither cut splits a character of two UTF-16 units.
    const qsizetype head = text.at(half - 1).isHighSurrogate() ? half - 1 : half;
    const qsizetype tail = text.at(text.size() - half).isLowSurrogate() ? text.size() - half + 1 : text.size() - half;
    return text.left(head) + QStringLiteral(" \u2026 ") + text.mid(tail);
}

struct CellChunk {
    QString text;
    bool link = false;
};

struct CellData {
    // Alignment -1 takes the column's format.
    enum Alignment { ColumnFormat = -1, Left = 0, Right = 1, Centre = 2 };

    int image = -1; // index into the list's small images, -1 none
    std::vector<CellChunk> chunks;
    int alignment = Left;
    QString text;
};

} // namespace zrgui
