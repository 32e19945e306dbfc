#pragma once
// A small dialog whose bar follows a worker of the data engine: the load or save of the database (mode 1,
// modal; it closes itself on the worker's result) or a sort/filter run (mode 2, modeless; its owner
// destroys it).
#include "platform/MessageHandler.h"
#include "platform/WindowRegistration.h"

#include <QDialog>

class QLabel;
class QProgressBar;

namespace dataengine {
class Data;
}

namespace preview_mode {

class UpdateProgressDlg : public QDialog, public zrplatform::MessageHandler {
    Q_OBJECT
public:
    enum Mode { LoadSave = 1, SortFilter = 2 };

    UpdateProgressDlg(int mode, QWidget* parent, dataengine::Data& data);
    ~UpdateProgressDlg() override;

    zrplatform::HWND handle() const { return m_Registration.handle(); }
    int getPosition() const;
    QString getText() const;

    zrplatform::LRESULT handleMessage(zrplatform::UINT message, zrplatform::WPARAM wParam,
                                      zrplatform::LPARAM lParam) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void stopListening();

    dataengine::Data& m_Data;
    QProgressBar* m_pProgress = nullptr;
    QLabel* m_pText = nullptr;
    int m_nMode;
    bool m_bInitialised = false;
    bool m_bListening = false;
    zrplatform::WindowRegistration m_Registration;
};

} // namespace preview_mode
