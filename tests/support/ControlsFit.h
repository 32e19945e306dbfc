#pragma once
// Whether a window shows all of its controls and their texts at the font it has: every visible control is at
// least as large as its layout minimum, texts are not cut, tab bars need no scroll buttons, and no control
// reaches past its parent's edge. The answer names what does not fit, so a failing test says what the user
// would miss. Sizes come from the controls' own hints, not from pixel positions, so the answer does not depend
// on the machine's fonts.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <ostream>
#include <vector>

#include "tests/support/GuiTestApp.h"
#include "zrgui/ZRGUIText.h"

// A window size as a failing comparison shows it.
inline void PrintTo(const QSize& size, std::ostream* out) { *out << size.width() << "x" << size.height(); }

namespace fwktest {

namespace detail {

inline QString describe(const QWidget* widget)
{
    QString text = QString::fromLatin1(widget->metaObject()->className());
    QString shown;
    if (auto* label = qobject_cast<const QLabel*>(widget))
        shown = label->text();
    else if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        shown = button->text();
    else if (auto* group = qobject_cast<const QGroupBox*>(widget))
        shown = group->title();
    else if (auto* edit = qobject_cast<const QLineEdit*>(widget))
        shown = edit->text();
    if (!shown.isEmpty())
        text += QStringLiteral(" \"") + shown + QLatin1Char('"');
    return text;
}

// Widgets that a list or scroll area shows in its viewport scroll with it: their edges are not clipping. The
// parts of a spin box or combo box are its own affair.
inline bool isScrolledContentOrPart(const QWidget* widget, const QWidget* window)
{
    for (const QWidget* parent = widget->parentWidget(); parent != nullptr && parent != window;
         parent = parent->parentWidget()) {
        if (qobject_cast<const QAbstractItemView*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent) ||
            qobject_cast<const QComboBox*>(parent))
            return true;
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(parent);
            area != nullptr && area->viewport()->isAncestorOf(widget))
            return true;
    }
    return false;
}

inline void checkTabBar(const QTabBar& bar, QStringList& clipped)
{
    for (QToolButton* scroller : bar.findChildren<QToolButton*>())
        if (scroller->isVisible())
            clipped << QStringLiteral("tab bar scrolls");
    for (int i = 0; i < bar.count(); ++i)
        if (!bar.rect().contains(bar.tabRect(i)))
            clipped << QStringLiteral("tab \"%1\" is cut").arg(bar.tabText(i));
}

// The least size that shows the control whole. A push button's style may ask for more width than its text needs
// (a small "..." button is narrower on purpose): its text and margins count.
inline QSize leastSize(const QWidget& widget)
{
    QSize minimum = widget.minimumSizeHint();
    if (auto* button = qobject_cast<const QPushButton*>(&widget); button != nullptr && !button->text().isEmpty()) {
        const QStyle* style = button->style();
        minimum.setWidth(button->fontMetrics().horizontalAdvance(button->text()) +
                         2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                         2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button));
    }
    return minimum;
}

inline void checkControl(const QWidget& widget, QStringList& clipped)
{
    const QSize minimum = leastSize(widget);
    if (minimum.isValid() && (widget.width() < minimum.width() || widget.height() < minimum.height()))
        clipped << QStringLiteral("%1 is %2x%3 of %4x%5")
                       .arg(describe(&widget))
                       .arg(widget.width())
                       .arg(widget.height())
                       .arg(minimum.width())
                       .arg(minimum.height());
    if (auto* label = qobject_cast<const QLabel*>(&widget); label != nullptr && label->wordWrap() &&
                                                           label->heightForWidth(label->width()) > label->height())
        clipped << QStringLiteral("%1 wraps below its bottom").arg(describe(&widget));
    if (auto* edit = qobject_cast<const QLineEdit*>(&widget); edit != nullptr && edit->isReadOnly()) {
        // What a read-only field shows cannot be scrolled into view by typing. Its size hint is room for 17
        // times "x" plus the frame and margins.
        const int xs = edit->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 17;
        const int room = edit->width() - (edit->sizeHint().width() - xs);
        if (edit->fontMetrics().horizontalAdvance(edit->text()) > room)
            clipped << QStringLiteral("%1 shows its text cut").arg(describe(&widget));
    }
    if (const QWidget* parent = widget.parentWidget(); parent != nullptr && !widget.isWindow() &&
                                                       !parent->rect().contains(widget.geometry()))
        clipped << QStringLiteral("%1 reaches past its parent's edge").arg(describe(&widget));
}

} // namespace detail

// The controls of the window (as shown now: hidden tab pages do not count) that do not fit.
inline QStringList clippedControls(const QWidget& window)
{
    QStringList clipped;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window) || widget->isWindow() || detail::isScrolledContentOrPart(widget, &window))
            continue;
        if (auto* bar = qobject_cast<const QTabBar*>(widget))
            detail::checkTabBar(*bar, clipped);
        else
            detail::checkControl(*widget, clipped);
    }
    return clipped;
}

// Whether a title bar as wide as the window shows its whole caption.
inline bool titleFits(const QWidget& window) { return window.width() >= zrgui::getCaptionWidth(window); }

// What one tab of a tabbed window showed.
struct TabLook {
    QString caption;
    QSize windowSize;
    QStringList clipped;
};

// Clicks every tab of the window's tab widget in turn, as a user would, and notes for each the window's size and
// what does not fit; each tab is grabbed as "<name>-<n>".
inline std::vector<TabLook> clickThroughTabs(QTabWidget& tabs, const QString& name)
{
    std::vector<TabLook> looks;
    QTabBar* bar = tabs.tabBar();
    for (int i = 0; i < tabs.count(); ++i) {
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(i).center());
        QApplication::processEvents();
        QWidget& window = *tabs.window();
        looks.push_back({tabs.tabText(i), window.size(), clippedControls(window)});
        if (tabs.currentIndex() != i)
            looks.back().clipped << QStringLiteral("the tab cannot be clicked");
        grabWidget(window, QStringLiteral("%1-%2").arg(name).arg(i + 1));
    }
    return looks;
}

// Clicks through every tab of the window's tab widget (grabbed as "<name>-<n>"): there are as many as expected,
// each fits, the window keeps one size on all of them, and its title shows whole.
inline void expectEveryTabFitsInOneSize(QTabWidget& tabs, const QString& name, size_t count)
{
    const QWidget& window = *tabs.window();
    EXPECT_TRUE(titleFits(window)) << name.toStdString() << ": " << window.windowTitle().toStdString();
    const std::vector<TabLook> looks = clickThroughTabs(tabs, name);
    EXPECT_EQ(looks.size(), count) << name.toStdString();
    for (const TabLook& look : looks) {
        const std::string tab = name.toStdString() + ", " + look.caption.toStdString();
        EXPECT_TRUE(look.clipped.isEmpty()) << tab << ": " << look.clipped.join("; ").toStdString();
        EXPECT_EQ(look.windowSize, looks.front().windowSize) << tab;
    }
}

} // namespace fwktest
