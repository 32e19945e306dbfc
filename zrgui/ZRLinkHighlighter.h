#pragma once
// Shows the web and e-mail addresses of a text document as links. The document itself stays plain text:
// the links are drawn over it, so marking them changes neither the text, nor the caret, nor the undo steps.
#include <QColor>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <vector>

namespace zrgui {

class ZRLinkHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    // A link in a line of text; start and length in UTF-16 units, as the document counts.
    struct Link {
        int start = 0;
        int length = 0;
        QString text;
    };
    static std::vector<Link> findLinks(const QString& line);

    ZRLinkHighlighter(QTextDocument* document, const QColor& linkColour);

protected:
    void highlightBlock(const QString& text) override;

private:
    QTextCharFormat m_LinkFormat;
};

} // namespace zrgui
