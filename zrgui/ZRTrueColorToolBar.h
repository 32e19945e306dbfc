#pragma once
// A toolbar whose button images come from 24-bit strips of the resources: one strip for the normal
// images, optional ones for the hot (under the pointer) and disabled images. The colour of a strip's
// bottom-left pixel is transparent. Buttons can show a short name from the string resources.
#include <QPixmap>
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

protected:
    enum class ImageKind { Normal, Hot, Disabled };
    bool setTrueColorToolBar(ImageKind kind, unsigned bitmapId, int buttonWidth);
    void actionEvent(QActionEvent* event) override;

private:
    void applyImages();

    // Indexed by ImageKind; one image per button.
    std::vector<QPixmap> m_Images[3];
};

} // namespace zrgui
