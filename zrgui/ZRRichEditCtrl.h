#pragma once
// The text input of the forms' edit-box fields: plain text in one format, web and e-mail addresses shown
// as links that open on a click, only plain text taken from the clipboard or a drop, Tab moving the focus.
// Text goes in and out with CR LF line breaks.
#include <QTextEdit>

#include <string>

namespace zrgui {

class ZRLinkHighlighter;

class ZRRichEditCtrl : public QTextEdit {
    Q_OBJECT
public:
    explicit ZRRichEditCtrl(QWidget* parent = nullptr);

    // A one-line control takes no line break: Enter goes on to its window, and text given to it or
    // pasted keeps its first line.
    void setMultiLine(bool multiLine);
    bool isMultiLine() const { return m_bMultiLine; }

    // The whole text, lines joined by CR LF.
    std::wstring getWindowText() const;
    // Replaces the whole text; an empty text leaves the content as it is.
    void setWindowText(std::wstring text);

    // The link under a point of the viewport; empty when there is none.
    QString linkAt(const QPoint& point) const;

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // A one-line control gives up as much of the text's margin as its line needs to fit in the field's height.
    void fitLineIntoView();
    QString acceptedText(QString text) const;
    void openLink(const QString& link);

    ZRLinkHighlighter* m_pHighlighter;
    bool m_bMultiLine = true;
};

} // namespace zrgui
