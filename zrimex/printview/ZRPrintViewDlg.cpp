/*
 * Builds the preview window around a ZRPreviewCtrl and turns toolbar commands, zoom choices and
 * typed page numbers into calls on the printout. The printout holds the current page and scale;
 * after a page change the boxes are refilled from it and the surface is refreshed. prepare starts
 * the layout, whose end comes back through the surface's signals. Exit, Esc and the window's close
 * button meet in exitPreview, which notifies the owner's window, hides the dialog and leaves its
 * deletion to the event loop.
 */
#include "zrimex/printview/ZRPrintViewDlg.h"

#include "zrimex/printengine/ZRPrintout.h"
#include "zrimex/printview/ZRCurrentPageEdit.h"
#include "zrimex/printview/ZRPreviewCtrl.h"

#include "common/ZRException.h"
#include "common/ZRNumbers.h"
#include "platform/WindowMessaging.h"
#include "zrgui/ZRResources.h"
#include "zrgui/ZRTrueColorToolBar.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

namespace printview {

namespace {

// Each percentage becomes an item's text and its data: updateControls searches the data,
// onZoomChanged reads the number back from the text.
constexpr int zoomChoices[] = {50, 100, 200, 300, 500};

} // namespace

ZRPrintViewDlg::ZRPrintViewDlg(printengine::ZRPrintout* printout, zrplatform::UINT notifyMessage,
                               bool ownsPrintout, zrplatform::HWND notifyWnd, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      m_pPrintout(printout), m_bOwnsPrintout(ownsPrintout), m_nNotifyMessage(notifyMessage),
      m_hNotifyWnd(notifyWnd)
{
    setWindowTitle(QStringLiteral("Print Preview"));
    setWindowIcon(zrgui::ZRResources::loadIcon(1003));
    createToolBar();
    m_pPreviewCtrl = new ZRPreviewCtrl(printout, this);
    // The page boxes can be filled only now, since updatePagesInfo does nothing until the printout
    // is prepared.
    connect(m_pPreviewCtrl, &ZRPreviewCtrl::prepared, this, [this] {
        updateControls();
        m_pPreviewCtrl->updateScrollBars();
    });
    connect(m_pPreviewCtrl, &ZRPreviewCtrl::preparationFailed, this, &ZRPrintViewDlg::preparationFailed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pToolBar);
    layout->addWidget(m_pPreviewCtrl, 1);
    resize(836, 730);
}

ZRPrintViewDlg::~ZRPrintViewDlg()
{
    // A printout that is not owned must stay alive as long as the dialog, because the dialog and
    // the surface both keep bare pointers to it.
    if (m_bOwnsPrintout)
        delete m_pPrintout;
}

void ZRPrintViewDlg::createToolBar()
{
    m_pToolBar = new zrgui::ZRTrueColorToolBar(this);
    m_pToolBar->setFont(QApplication::font());

    m_pZoomCombo = new QComboBox(m_pToolBar);
    m_pZoomCombo->setFixedWidth(80);
    for (int percent : zoomChoices)
        m_pZoomCombo->addItem(QStringLiteral("%1%").arg(percent), percent);

    m_pPageEdit = new ZRCurrentPageEdit(m_pToolBar);
    m_pPageEdit->setFixedWidth(40);

    m_pPageCountLabel = new QLabel(m_pToolBar);
    // Sized for a slash and three digits; 40 pixels stand in when the font yields no width.
    const int labelWidth = m_pPageCountLabel->fontMetrics().horizontalAdvance(QStringLiteral("/999"));
    m_pPageCountLabel->setFixedWidth(labelWidth > 0 ? labelWidth : 40);
    m_pPageCountLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    addCommand(ID_PREVIEW_EXIT, QStringLiteral("Exit"));
    m_pToolBar->addSeparator();
    m_pToolBar->addWidget(m_pZoomCombo);
    m_pToolBar->addSeparator();
    addCommand(ID_PREVIEW_PRINT, QStringLiteral("Print"));
    m_pToolBar->addSeparator();
    addCommand(ID_PREVIEW_FIRST_PAGE, QStringLiteral("First page"));
    addCommand(ID_PREVIEW_PREVIOUS_PAGE, QStringLiteral("Previous page"));
    m_pToolBar->addSeparator();
    m_pToolBar->addWidget(m_pPageEdit);
    m_pToolBar->addWidget(m_pPageCountLabel);
    m_pToolBar->addSeparator();
    addCommand(ID_PREVIEW_NEXT_PAGE, QStringLiteral("Next page"));
    addCommand(ID_PREVIEW_LAST_PAGE, QStringLiteral("Last page"));
    // Without its pictures the toolbar keeps its buttons' names.
    m_pToolBar->loadTrueColorToolBar(16, 1002);

    // Connected only after the box is filled: the first addItem makes index 0 current, and
    // onZoomChanged would then use m_pPreviewCtrl, which is still null while the toolbar is being
    // built.
    connect(m_pZoomCombo, &QComboBox::currentIndexChanged, this, &ZRPrintViewDlg::onZoomChanged);
    connect(m_pPageEdit, &ZRCurrentPageEdit::pageEntered, this, &ZRPrintViewDlg::onPageEntered);
}

void ZRPrintViewDlg::addCommand(unsigned id, const QString& text)
{
    QAction* action = m_pToolBar->addAction(text);
    action->setData(id);
    action->setToolTip(text);
    // The id is captured by value, so a click takes the same path as a direct call of onCommand.
    connect(action, &QAction::triggered, this, [this, id] { onCommand(id); });
}

void ZRPrintViewDlg::prepare() { m_pPreviewCtrl->prepare(); }

void ZRPrintViewDlg::onCommand(unsigned id)
{
    switch (id) {
    case ID_PREVIEW_EXIT:
        exitPreview();
        return;
    case ID_PREVIEW_PRINT:
        print();
        return;
    case ID_PREVIEW_FIRST_PAGE:
        setCurrentPage(1);
        return;
    case ID_PREVIEW_PREVIOUS_PAGE:
        // The number is not checked here: from page 1 this asks for page 0, and updateControls
        // then shows whichever page the printout reports.
        setCurrentPage(m_pPrintout->getCurrentPage() - 1);
        return;
    case ID_PREVIEW_NEXT_PAGE:
        setCurrentPage(m_pPrintout->getCurrentPage() + 1);
        return;
    case ID_PREVIEW_LAST_PAGE:
        setCurrentPage(m_pPrintout->getTotalPagesCount());
        return;
    default:
        return;
    }
}

void ZRPrintViewDlg::setCurrentPage(int page)
{
    // The printout comes first, because the steps after it read the current page back from it.
    m_pPrintout->setCurrentPage(page);
    updateControls();
    m_pPreviewCtrl->updateScrollBars();
    // updateScrollBars returns without a repaint when the new page is not laid out yet; this call
    // then turns the surface grey instead of leaving the old page on it.
    m_pPreviewCtrl->viewport()->update();
}

void ZRPrintViewDlg::updateControls()
{
    updatePagesInfo();
    const int index = m_pZoomCombo->findData(m_pPrintout->getCurrentPreviewScale());
    // A changed index runs onZoomChanged, which sets the scale the printout already has, so this
    // does not loop. For a scale outside the list findData gives -1 and the box keeps its entry.
    if (index >= 0)
        m_pZoomCombo->setCurrentIndex(index);
}

void ZRPrintViewDlg::updatePagesInfo()
{
    // Page 1 shows while the pages are still being counted; the boxes wait for the count.
    if (!m_pPrintout->isPrepared())
        return;
    m_pPageEdit->setText(QString::number(m_pPrintout->getCurrentPage()));
    m_pPageCountLabel->setText(QStringLiteral("/%1").arg(m_pPrintout->getTotalPagesCount()));
}

void ZRPrintViewDlg::onZoomChanged()
{
    if (m_pZoomCombo->currentIndex() < 0)
        return;
    // The part before the percent sign is the number: "200%" gives "200".
    const std::wstring text = m_pZoomCombo->currentText().section(QLatin1Char('%'), 0, 0).toStdWString();
    if (!zrcommon::ZRNumbers::isInt(text, false))
        return;
    m_pPreviewCtrl->setScale(zrcommon::ZRNumbers::toInt(text));
    m_pPreviewCtrl->updateScrollBars();
    m_pPreviewCtrl->viewport()->update();
}

void ZRPrintViewDlg::onPageEntered()
{
    // Text that is not an integer leaves the current page as it is, and updateControls then puts
    // that page's number back in the box once the printout is prepared.
    const std::wstring text = m_pPageEdit->text().toStdWString();
    if (zrcommon::ZRNumbers::isInt(text, false))
        m_pPrintout->setCurrentPage(zrcommon::ZRNumbers::toInt(text));
    updateControls();
    m_pPreviewCtrl->updateScrollBars();
    m_pPreviewCtrl->viewport()->update();
}

void ZRPrintViewDlg::print()
{
    // Printing needs every page: a layout still under way is finished first, else an empty document would be
    // printed as if it were the printout.
    m_pPreviewCtrl->finishPreparing();
    // Still unprepared here means that the layout failed or was never started. A failure has
    // already gone out through preparationFailed, so this returns without a message.
    if (!m_pPrintout->isPrepared())
        return;
    // A printer that fails is reported here; it never ends the program.
    try {
        m_pPrintout->print();
    } catch (const zrcommon::ZRException& e) {
        QMessageBox::critical(this, QApplication::applicationDisplayName(), QString::fromStdWString(e.message));
    }
}

void ZRPrintViewDlg::exitPreview()
{
    if (m_bLeaving)
        return;
    // Set before the message goes out, so that an owner that closes the window while handling it
    // does not cause a second notification.
    m_bLeaving = true;
    zrplatform::sendMessage(m_hNotifyWnd, m_nNotifyMessage, 0, 0);
    hide();
    // The call can come from a toolbar action's own signal or from closeEvent, so the dialog must
    // outlive the current handler; deleting it at once would destroy objects still in use.
    deleteLater();
}

void ZRPrintViewDlg::closeEvent(QCloseEvent* event)
{
    // When Exit or Esc came first, m_bLeaving turns this call into a no-op and the close is merely
    // accepted.
    exitPreview();
    event->accept();
}

} // namespace printview
