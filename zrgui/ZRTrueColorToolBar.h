#pragma once
// A toolbar whose button images come from 24-bit strips of the resources: one strip for the normal
// images, optional ones for the hot (under the pointer) and disabled images. The colour of a strip's
// bottom-left pixel is transparent. Buttons can show a short name from the string resources. A wrapable
// toolbar puts the buttons that do not fit on a row on the next one instead of folding them away.
#include <QPixmap>
#include <QRect>
#include <QToolBar>

#include <vector>

namespace zrgui {

class ZRTrueColorToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit ZRTrueColorToolBar(QWidget* parent = nullptr);
    ~ZRTrueColorToolBar() override;

    // Sets the normal images, then the hot and the disabled ones where the id is not 0; stops at the first
    // strip that is missing or cannot be cut (a button width <= 0) with false, keeping what was set.
    bool loadTrueColorToolBar(int buttonWidth, unsigned normalBitmap, unsigned hotBitmap = 0,
                              unsigned disabledBitmap = 0);
    // Each button's text is the part after the first line break of the string whose id is the button's
    // command id (QAction::data); no line break, no text. Every button then takes the size of the widest
    // and of the highest.
    void initTexts();
    // The sum of the button widths, and the highest button plus 4.
    QSize getSize() const;

    // A row breaks at its rightmost separator, or before the button that does not fit when it has none.
    void setWrapable(bool wrapable);
    bool isWrapable() const { return m_bWrapable; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    enum class ImageKind { Normal, Hot, Disabled };
    bool setTrueColorToolBar(ImageKind kind, unsigned bitmapId, int buttonWidth);
    void actionEvent(QActionEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyImages();
    // Where each action's widget goes when the toolbar is that wide; an empty rectangle hides it.
    std::vector<QRect> wrappedPlaces(int width) const;
    // The room the placed buttons take, with the margins.
    QSize wrappedSize(int width) const;
    int itemMargin() const;
    void layoutWrapped();

    bool m_bWrapable = false;

    // Indexed by ImageKind; one image per button.
    std::vector<QPixmap> m_Images[3];
};

} // namespace zrgui
