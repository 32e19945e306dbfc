/*
 * Runs a tabbed dialog in which the pages write back before the sheet acts on its data. A tab
 * change, OK, Apply and a zero-interval idle timer all lead to save, which walks the created pages
 * and notes the one that refused. An event filter on the whole application restarts the timer
 * after input. Tab changes made by the program set m_bSwitching, so that onCurrentChanged ignores
 * them.
 */
#include "zrgui/ZRPropertySheet.h"

#include "zrgui/ZRPage.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zrgui {

ZRPropertySheet::ZRPropertySheet(const QString& caption, QWidget* parent, int selectPage)
    : QDialog(parent), m_nSelectPage(selectPage)
{
    setWindowTitle(caption);
    m_pTabs = new QTabWidget(this);
    // Every page's tab stays in sight: the sheet is as wide as its tabs.
    m_pTabs->setUsesScrollButtons(false);
    m_pTabs->setElideMode(Qt::ElideNone);
    m_pButtons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabs);
    layout->addWidget(m_pButtons);
    applyButton()->setEnabled(false);

    connect(okButton(), &QPushButton::clicked, this, [this] { OnOK(); });
    connect(applyButton(), &QPushButton::clicked, this, [this] { OnApply(); });
    connect(cancelButton(), &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pTabs, &QTabWidget::currentChanged, this, &ZRPropertySheet::onCurrentChanged);

    // The idle moment comes once the events that the user's input caused have been handled.
    m_IdleTimer.setSingleShot(true);
    m_IdleTimer.setInterval(0);
    connect(&m_IdleTimer, &QTimer::timeout, this, &ZRPropertySheet::onKickIdle);
    // Installed on the application, since input goes to the child widgets and to other windows,
    // not to the sheet itself.
    qApp->installEventFilter(this);
}

ZRPropertySheet::~ZRPropertySheet()
{
    qApp->removeEventFilter(this);
}

void ZRPropertySheet::addPage(ZRPage* page)
{
    page->m_pSheet = this;
    m_Pages.push_back(page);
    // Adding the first tab makes it current and emits currentChanged, which must not save or
    // create pages while the sheet is being put together.
    m_bSwitching = true;
    m_pTabs->addTab(page, page->getCaption());
    // The page to select may not exist until later: with m_nSelectPage 2 the switch happens when
    // the third page is added.
    if (getPageCount() - 1 == m_nSelectPage)
        m_pTabs->setCurrentIndex(m_nSelectPage);
    m_bSwitching = false;
    m_nActive = m_pTabs->currentIndex();
}

ZRPage* ZRPropertySheet::getPage(int index) const
{
    return index >= 0 && index < getPageCount() ? m_Pages[static_cast<size_t>(index)] : nullptr;
}

int ZRPropertySheet::getActiveIndex() const
{
    return m_pTabs->currentIndex();
}

ZRPage* ZRPropertySheet::getActivePage() const
{
    return getPage(getActiveIndex());
}

void ZRPropertySheet::setActivePage(int index)
{
    if (getPage(index) == nullptr)
        return;
    m_bSwitching = true;
    m_pTabs->setCurrentIndex(index);
    m_bSwitching = false;
    m_nActive = index;
    // Before the sheet is visible, the page is left to showEvent, which creates whichever page is
    // active by then.
    if (isVisible())
        getPage(index)->create();
    onActivePageChanged();
}

bool ZRPropertySheet::save(bool flag)
{
    m_nRefusingPage = -1;
    for (int i = 0; i < getPageCount(); ++i) {
        ZRPage* page = getPage(i);
        // The controls of a page that was never loaded do not hold the sheet's data, so writing
        // them back would overwrite it.
        if (!page->isCreated())
            continue;
        // Pages before the refusing one have already written their values; nothing is rolled back.
        if (!page->save(flag)) {
            m_nRefusingPage = i;
            return false;
        }
    }
    return true;
}

void ZRPropertySheet::stayOnRefusingPage()
{
    if (m_nRefusingPage >= 0 && m_nRefusingPage != getActiveIndex())
        setActivePage(m_nRefusingPage);
}

void ZRPropertySheet::OnOK()
{
    // The last edit reaches the data, and invalid input stops here, before anything is stored.
    if (!save(m_nStyle & 1)) {
        stayOnRefusingPage();
        return;
    }
    // When the changes cannot be stored, the sheet stays open with the input in place.
    if (applyChanges())
        done(QDialog::Accepted);
}

void ZRPropertySheet::OnApply()
{
    if (!save(m_nStyle & 1)) {
        stayOnRefusingPage();
        return;
    }
    applyChanges();
    // Asked again rather than simply disabled, so Apply stays available if the data still differ.
    applyButton()->setEnabled(isModified());
}

void ZRPropertySheet::onKickIdle()
{
    if (ZRPage* page = getActivePage(); page != nullptr && page->isCreated())
        page->onKickIdle();
    // A refusal is ignored here, as half-typed input is normal between keystrokes; the active page
    // does not change.
    save(true);
    applyButton()->setEnabled(isModified());
}

void ZRPropertySheet::onCurrentChanged(int index)
{
    if (m_bSwitching)
        return;
    // A tab switch leaves the page only when every shown page accepts the write-back.
    if (!save(m_nStyle & 1)) {
        // The tab widget has already switched when the signal arrives, so the refused change is
        // undone by going back to m_nActive.
        m_bSwitching = true;
        m_pTabs->setCurrentIndex(m_nActive);
        m_bSwitching = false;
        return;
    }
    m_nActive = index;
    if (ZRPage* page = getPage(index))
        page->create();
    onActivePageChanged();
}

void ZRPropertySheet::showEvent(QShowEvent* event)
{
    // Runs on the first show only; showing the sheet again keeps its pages and size. All controls
    // must exist before sizeHint is asked, or the larger pages would not count.
    if (!m_bInitialised) {
        m_bInitialised = true;
        // The sheet takes the size of its largest page from the start and keeps it on every tab.
        for (ZRPage* page : m_Pages)
            page->makeControls();
        if (ZRPage* page = getActivePage())
            page->create();
        onInitDialog();
        layout()->activate();
        resize(size().expandedTo(sizeHint()));
        m_IdleTimer.start();
    }
    // Placed over its parent at the size it shows with.
    QDialog::showEvent(event);
}

bool ZRPropertySheet::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
    case QEvent::InputMethod:
        // Restarting a pending single-shot timer merges a burst of input into one idle moment. The
        // event itself is passed on, not consumed.
        if (auto* widget = qobject_cast<QWidget*>(watched); widget != nullptr && isOwnWindow(widget->window()))
            m_IdleTimer.start();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

bool ZRPropertySheet::isOwnWindow(const QWidget* window) const
{
    // Climbs from each window to the window of its parent widget, so a message box opened from a
    // font dialog of the sheet still counts.
    for (; window != nullptr; window = window->parentWidget() ? window->parentWidget()->window() : nullptr)
        if (window == this)
            return true;
    return false;
}

QPushButton* ZRPropertySheet::okButton() const
{
    return m_pButtons->button(QDialogButtonBox::Ok);
}

QPushButton* ZRPropertySheet::cancelButton() const
{
    return m_pButtons->button(QDialogButtonBox::Cancel);
}

QPushButton* ZRPropertySheet::applyButton() const
{
    return m_pButtons->button(QDialogButtonBox::Apply);
}

} // namespace zrgui
