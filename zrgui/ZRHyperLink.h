#pragma once
// A text that opens a web address, a "mailto:" address or a file when clicked (the about box). Link,
// visited and hover colours; underlined always, never, or only while the pointer is over it; the window
// fits its text. Opening goes through ZRUrlOpener; a failure beeps and says why.
#include <QBasicTimer>
#include <QColor>
#include <QCursor>
#include <QFont>
#include <QLabel>

namespace zrgui {

class ZRHyperLink : public QLabel {
    Q_OBJECT
public:
    explicit ZRHyperLink(const QString& text = QString(), QWidget* parent = nullptr);
    ~ZRHyperLink() override;

    void SetURL(const QString& url);
    QString GetURL() const;
    // An invalid hover colour takes the palette's highlight colour.
    void SetColours(const QColor& link, const QColor& visited, const QColor& hover = QColor());
    QColor GetLinkColour() const;
    QColor GetVisitedColour() const;
    QColor GetHoverColour() const;
    void SetVisited(bool visited);
    bool GetVisited() const;
    // A null cursor means the desktop's pointing hand.
    void SetLinkCursor(const QCursor* cursor);
    QCursor GetLinkCursor() const;
    // 1 always underlined, 0 never, -1 while the pointer is over the link.
    void SetUnderline(int mode);
    int GetUnderline() const;
    void SetAutoSize(bool autoSize);
    bool GetAutoSize() const;

    // The opener's result: above 32 success, else an error code.
    static int GotoURL(const QString& url);
    // "Unable to open hyperlink:" with the text of the code, in a warning box over the given window.
    static void ReportError(int code, QWidget* parent);
    static QString errorText(int code);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void attach();
    void positionWindow();
    void setDefaultCursor();
    void selectFont(bool underlined);
    void onClicked();

    QString m_strURL;
    QColor m_crLinkColour{0, 0, 238};
    QColor m_crVisitedColour{85, 26, 139};
    QColor m_crHoverColour{255, 0, 0};
    bool m_bOverControl = false;
    bool m_bVisited = false;
    int m_nUnderline = -1;
    bool m_bAdjustToFit = true;
    bool m_bAttached = false;
    bool m_bOwnCursor = false;
    QFont m_NormalFont;
    QFont m_UnderlineFont;
    QBasicTimer m_HoverTimer;
};

} // namespace zrgui
