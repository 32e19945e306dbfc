/*
 * Finds links by cutting each line into segments and adding up their lengths, then formats the
 * ranges found. findLinks is static and needs no document, so it also serves callers that only
 * want the positions.
 */
#include "zrgui/ZRLinkHighlighter.h"

#include "common/PatternFinders.h"

#include <list>

namespace zrgui {

std::vector<ZRLinkHighlighter::Link> ZRLinkHighlighter::findLinks(const QString& line)
{
    constexpr int webAndEmail = 3;
    std::list<zrcommon::TextSegment> segments;
    std::vector<Link> links;
    if (!zrcommon::splitLinks(line.toStdWString(), segments, webAndEmail))
        return links;
    int position = 0;
    for (const zrcommon::TextSegment& segment : segments) {
        // Measured after the conversion back, because a wchar_t may hold a character that takes
        // two UTF-16 units.
        const QString text = QString::fromStdWString(segment.text);
        const int length = static_cast<int>(text.size());
        if (segment.isLink)
            links.push_back({position, length, text});
        // Plain segments count too: after "see " a link starts at 4.
        position += length;
    }
    return links;
}

ZRLinkHighlighter::ZRLinkHighlighter(QTextDocument* document, const QColor& linkColour)
    : QSyntaxHighlighter(document)
{
    m_LinkFormat.setForeground(linkColour);
    m_LinkFormat.setFontUnderline(true);
}

void ZRLinkHighlighter::highlightBlock(const QString& text)
{
    for (const Link& link : findLinks(text))
        setFormat(link.start, link.length, m_LinkFormat);
}

} // namespace zrgui
