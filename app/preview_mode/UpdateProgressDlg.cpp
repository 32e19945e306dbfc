/*
 * Turns the worker's progress messages into the position of the bar and ends the dialog when the
 * work is over. In load/save mode the dialog registers itself with the engine when first shown and
 * closes on the first status that is not "running". In sort/filter mode it leaves both
 * registration and closing to its owner.
 */
#include "preview_mode/UpdateProgressDlg.h"

#include "dataengine/Data.h"
#include "platform/WindowMessages.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace preview_mode {

namespace {
constexpr unsigned kRunning = 0xFFFF;
}

UpdateProgressDlg::UpdateProgressDlg(int mode, QWidget* parent, dataengine::Data& data)
    : QDialog(parent), m_Data(data), m_nMode(mode), m_Registration(*this)
{
    setWindowTitle(QStringLiteral("Fernwick"));
    m_pText = new QLabel(QStringLiteral("Updating, please wait..."), this);
    m_pProgress = new QProgressBar(this);
    m_pProgress->setRange(0, 100);
    m_pProgress->setValue(0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pText);
    layout->addWidget(m_pProgress);
    setFixedWidth(300);
}

UpdateProgressDlg::~UpdateProgressDlg()
{
    stopListening();
}

int UpdateProgressDlg::getPosition() const
{
    return m_pProgress->value();
}

QString UpdateProgressDlg::getText() const
{
    return m_pText->text();
}

void UpdateProgressDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The dialog can be hidden and shown again, and each showing sends this event; a second pass
    // would register the listener twice.
    if (m_bInitialised)
        return;
    m_bInitialised = true;
    if (m_nMode == SortFilter) {
        m_pText->setText(QStringLiteral("Sorting/filtering, please wait..."));
        return;
    }
    m_Data.addListener(handle(), dataengine::DATA_EVENT_STORAGE);
    m_bListening = true;
    // A worker that ended before the dialog listened has posted its result already: nothing would close
    // the dialog.
    if (!m_Data.getUpdateThread().isRunning()) {
        stopListening();
        // The closing waits for the event loop: done() called inside the show would come before a
        // modal exec() has a loop to leave.
        QTimer::singleShot(0, this, [this] { done(QDialog::Accepted); });
    }
}

void UpdateProgressDlg::stopListening()
{
    // The flag makes repeated calls harmless: the end of the work and the destructor both come
    // here.
    if (m_bListening)
        m_Data.removeListener(handle());
    m_bListening = false;
}

zrplatform::LRESULT UpdateProgressDlg::handleMessage(zrplatform::UINT message, zrplatform::WPARAM wParam,
                                                     zrplatform::LPARAM lParam)
{
    if (message == zrplatform::WM_APP_LOAD_SAVE_PROGRESS) {
        if ((wParam & 0xFFFF) == kRunning) {
            // The high word of lParam is the percentage: 0x002A0000 gives 42.
            m_pProgress->setValue(static_cast<int>((lParam >> 16) & 0xFFFF));
        } else {
            stopListening();
            done(QDialog::Accepted);
        }
        return 1;
    }
    if (message == zrplatform::WM_APP_FILTER_PROGRESS) {
        m_pProgress->setValue(static_cast<int>(wParam));
        if (lParam == 1 && m_nMode != SortFilter) {
            stopListening();
            hide();
        }
        return 1;
    }
    return 0;
}

} // namespace preview_mode
