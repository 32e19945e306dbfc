/*
 * Carries the search criteria between the controls and the data engine, in both directions. A
 * change by the user goes through runSearch, which stops the running sort/filter worker and stores
 * what readCriteria gathers; WM_APP_SEARCH_CHANGED then restarts the timer, whose timeout sends
 * WM_APP_RUN_SEARCH to the view. Criteria stored by another window arrive with the same message
 * and are written into the controls by showCriteria, with m_bFilling set so that the filling
 * starts no search. m_nRunHint stays set until the run ends and decides whether the focus then
 * goes back to the text.
 */
#include "preview_mode/SearchPanel.h"

#include "common/ZRMutex.h"
#include "dataengine/AppServices.h"
#include "dataengine/Categories.h"
#include "dataengine/Data.h"
#include "dataengine/FieldTypes.h"
#include "platform/WindowMessages.h"
#include "platform/WindowMessaging.h"
#include "preview_mode/PreviewHost.h"
#include "zrgui/ZREditCtrl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace preview_mode {

using namespace zrplatform;

namespace {
// Also the base for centring: a control 20 high sits at (40 - 20) / 2 = 10, the y used in
// layoutControls.
constexpr int PANEL_HEIGHT = 40;

// Keys that edit the search text rather than act as the main window's accelerators, with any modifier.
bool isDialogKey(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Insert:
    case Qt::Key_Delete:
    case Qt::Key_C:
    case Qt::Key_V:
    case Qt::Key_X:
    case Qt::Key_Z:
        return true;
    default:
        return false;
    }
}
} // namespace

SearchPanel::SearchPanel(dataengine::Data& data, PreviewHost& host, QWidget* parent)
    : QWidget(parent), m_Data(data), m_Host(host), m_pFindLabel(new QLabel(QStringLiteral("Find:"), this)),
      m_pSearchText(new zrgui::ZREditCtrl(this)), m_pTypeLabel(new QLabel(QStringLiteral("Value type:"), this)),
      m_pValueTypes(new QComboBox(this)), m_pWholeWord(new QCheckBox(QStringLiteral("Whole word only"), this)),
      m_pMatchCase(new QCheckBox(QStringLiteral("Match case"), this)),
      m_pSearch(new QPushButton(QStringLiteral("Search"), this)),
      m_pReset(new QPushButton(QStringLiteral("Reset"), this))
{
    setWindowTitle(QStringLiteral("SearchPanel"));
    setFixedHeight(PANEL_HEIGHT);
    const std::map<int, std::wstring> names = dataengine::getValueTypeNames();
    for (int type : dataengine::getSearchValueTypes()) {
        // A type without a name still gets an entry, with empty text: showCriteria and
        // readCriteria work with the type kept as the entry's data, not with its text.
        const auto name = names.find(type);
        m_pValueTypes->addItem(name != names.end() ? QString::fromStdWString(name->second) : QString(), type);
    }
    // Made and filled, but the value type is not offered.
    m_pTypeLabel->hide();
    m_pValueTypes->hide();
    m_pSearch->hide();
    m_pReset->hide();
    m_Timer.setSingleShot(true);
    m_Timer.setInterval(SEARCH_DELAY_MS);
    connect(&m_Timer, &QTimer::timeout, this, [this] {
        // View and hint are read when the timer fires, so setViewWindow may follow construction,
        // and in a burst of changes the last hint stored is the one sent.
        sendMessage(m_hView, WM_APP_RUN_SEARCH, static_cast<WPARAM>(m_nRunHint), 0);
    });
    // textChanged also fires when the program sets the text; m_bFilling is what stops runSearch in
    // that case.
    connect(m_pSearchText, &QLineEdit::textChanged, this, [this] {
        if (dataengine::getSettings().auto_search)
            onChangedByUser();
    });
    for (QCheckBox* option : {m_pWholeWord, m_pMatchCase}) {
        // clicked, unlike toggled, is not emitted by setChecked, so showCriteria does not set off
        // a search here.
        connect(option, &QCheckBox::clicked, this, [this] {
            if (dataengine::getSettings().auto_search)
                onChangedByUser();
        });
    }
    connect(m_pValueTypes, &QComboBox::activated, this, [this] { onChangedByUser(); });
    connect(m_pSearch, &QPushButton::clicked, this, [this] { runSearch(0); });
    connect(m_pReset, &QPushButton::clicked, this, [this] { reset(); });
    m_pSearchText->setMaxLength(static_cast<int>(dataengine::SearchData::MAX_VALUE_LENGTH));
    m_pSearchText->installEventFilter(this);
    // The controls take over the stored criteria before the panel registers as a listener, so they
    // start out in step with the engine.
    showCriteria(m_Data.getSearchData());
    m_pSearchText->setFocus();
    m_Data.addListener(handle(), dataengine::DATA_EVENT_PROPERTIES | dataengine::DATA_EVENT_ITEMS);
    m_Host.addSettingsListener(handle());
    layoutControls();
}

SearchPanel::~SearchPanel()
{
    // The engine and the host know the panel by its handle, so both registrations have to end
    // while the handle still exists.
    m_Data.removeListener(handle());
    m_Host.removeSettingsListener(handle());
}

void SearchPanel::onChangedByUser()
{
    runSearch(0);
}

void SearchPanel::showCriteria(const dataengine::SearchData& criteria)
{
    // setText emits textChanged while the other controls still hold the old options. Without the
    // flag, runSearch would read that mixture and store it as the new criteria.
    m_bFilling = true;
    m_pSearchText->setText(QString::fromStdWString(criteria.value));
    // findData gives -1 for a type that is not in the list; the box then has no current entry and
    // readCriteria reports type 0.
    m_pValueTypes->setCurrentIndex(m_pValueTypes->findData(criteria.data_type));
    m_pWholeWord->setChecked(criteria.whole_word_only);
    m_pMatchCase->setChecked(criteria.match_case);
    m_bFilling = false;
}

dataengine::SearchData SearchPanel::readCriteria()
{
    const int type = m_pValueTypes->currentIndex() >= 0 ? m_pValueTypes->currentData().toInt() : 0;
    dataengine::SearchData criteria(type, m_pSearchText->text().toStdWString(), m_pWholeWord->isChecked(),
                                    m_pMatchCase->isChecked());
    // The panel has no control for the categories, so the stored mask is carried over; otherwise a
    // typed letter would drop the user's choice in the tree.
    criteria.addCategories(m_Data.getSearchData().cats_mask);
    return criteria;
}

void SearchPanel::runSearch(int hint)
{
    if (m_bFilling)
        return;
    // The worker is stopped before the criteria change, so a run for the old text does not go on
    // beside the new ones.
    m_Data.getSortFilterThread().terminate(true, true);
    m_nRunHint = hint;
    m_Data.setSearchData(readCriteria(), handle());
}

void SearchPanel::reset()
{
    dataengine::SearchData criteria;
    if (dataengine::getSettings().set_all_cats_when_search_form_reset) {
        ZRMutexLocker locker(m_Data.getMutex());
        if (locker.lock())
            criteria.addCategories(m_Data.getSerializator().getCategories().getAllCategoriesMask());
    } else {
        // Without that setting a reset clears the text and the options but keeps the categories
        // now chosen.
        criteria.addCategories(readCriteria().cats_mask);
    }
    // Hint 1 marks a run that came from a reset: when it finishes, handleMessage puts the focus
    // back into the search text.
    m_nRunHint = 1;
    showCriteria(criteria);
    m_Data.setSearchData(criteria, handle());
}

LRESULT SearchPanel::handleMessage(UINT message, WPARAM, LPARAM lParam)
{
    switch (message) {
    case WM_APP_SEARCH_CHANGED:
        // lParam names the window that made the change. The panel's own change is not written
        // back, since the controls it was read from already show it.
        if (lParam != 0 && reinterpret_cast<HWND>(lParam) != handle())
            showCriteria(m_Data.getSearchData());
        // Starting a running timer begins its interval anew: changes at 0, 200 and 400 ms give one
        // timeout, at 900 ms.
        m_Timer.start();
        return 1;
    case WM_APP_PROPERTIES_CHANGED:
        if (lParam != 0 && reinterpret_cast<HWND>(lParam) != handle())
            showCriteria(m_Data.getSearchData());
        return 1;
    case WM_APP_SETTINGS_CHANGED:
        // The criteria are stored again although they are the same, because a run also depends on
        // settings such as always_show_items_without_cats.
        runSearch(0);
        return 1;
    case WM_APP_FILTER_PROGRESS:
        if (lParam == 1 && m_nRunHint == 1)
            m_pSearchText->setFocus();
        return 1;
    default:
        return 0;
    }
}

bool SearchPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pSearchText) {
        if (event->type() == QEvent::ShortcutOverride) {
            // The editing keys stay with the text; any other key goes to the frame's accelerators first, even
            // one the edit would claim for itself (Ctrl+E, its end of line), and reaches the edit when none has it.
            event->setAccepted(isDialogKey(static_cast<QKeyEvent*>(event)->key()));
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Return starts a search even when auto_search is off. The key is consumed here, so
            // the edit does not see it.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                runSearch(0);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Places the controls from left to right, with x at the right edge of the last one placed. With a
// label 30 wide and the value type hidden, the text spans 38 to 188, the check boxes begin at 196
// and 304 at their minimum widths, and the buttons at 388 and 452.
void SearchPanel::layoutControls()
{
    const QFontMetrics metrics(font());
    int x = 4;
    const QSize find = metrics.size(Qt::TextSingleLine, m_pFindLabel->text());
    m_pFindLabel->setGeometry(x, (PANEL_HEIGHT - find.height()) / 2, find.width(), find.height());
    x += find.width() + 4;
    m_pSearchText->setGeometry(x, 10, 150, 20);
    x += 150;
    if (m_pValueTypes->isVisible()) {
        const QSize type = metrics.size(Qt::TextSingleLine, m_pTypeLabel->text());
        m_pTypeLabel->setGeometry(x + 8, (PANEL_HEIGHT - type.height()) / 2, type.width(), type.height());
        x += 8 + type.width() + 4;
        m_pValueTypes->setGeometry(x, 10, 80, 20);
        x += 80;
    }
    // A check box is at least as wide as its box and text need in this font.
    const auto checkBoxWidth = [](const QCheckBox* box, int width) { return std::max(width, box->sizeHint().width()); };
    const int wholeWord = checkBoxWidth(m_pWholeWord, 100);
    m_pWholeWord->setGeometry(x + 8, 10, wholeWord, 20);
    x += 8 + wholeWord;
    const int matchCase = checkBoxWidth(m_pMatchCase, 80);
    m_pMatchCase->setGeometry(x + 8, 10, matchCase, 20);
    x += 8 + matchCase;
    m_pSearch->setGeometry(x + 4, 10, 60, 20);
    x += 4 + 60;
    m_pReset->setGeometry(x + 4, 10, 60, 20);
}

void SearchPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

void SearchPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
}

} // namespace preview_mode
