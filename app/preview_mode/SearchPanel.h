#pragma once
// The strip in which the user types the search text and sets the search options. It stores the criteria in
// the data engine and, half a second after the last change of the criteria (whoever made it), asks its view
// to rebuild the item list, so a burst of changes gives one rebuild.
#include "dataengine/SearchData.h"
#include "platform/MessageWindow.h"

#include <QTimer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace dataengine {
class Data;
}

namespace zrgui {
class ZREditCtrl;
}

namespace preview_mode {

class PreviewHost;

class SearchPanel : public QWidget, public zrplatform::MessageWindow {
    Q_OBJECT
public:
    static constexpr int SEARCH_DELAY_MS = 500;

    SearchPanel(dataengine::Data& data, PreviewHost& host, QWidget* parent = nullptr);
    ~SearchPanel() override;

    // The window that is asked to run the search (WM_APP_RUN_SEARCH).
    void setViewWindow(zrplatform::HWND view) { m_hView = view; }
    void showCriteria(const dataengine::SearchData& criteria);
    dataengine::SearchData readCriteria();
    void runSearch(int hint);
    void reset();
    int getRunHint() const { return m_nRunHint; }

    zrgui::ZREditCtrl* getSearchText() const { return m_pSearchText; }
    QCheckBox* getWholeWord() const { return m_pWholeWord; }
    QCheckBox* getMatchCase() const { return m_pMatchCase; }
    bool isTimerActive() const { return m_Timer.isActive(); }

    zrplatform::LRESULT handleMessage(zrplatform::UINT message, zrplatform::WPARAM wParam,
                                      zrplatform::LPARAM lParam) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutControls();
    void onChangedByUser();

    dataengine::Data& m_Data;
    PreviewHost& m_Host;
    QLabel* m_pFindLabel;
    zrgui::ZREditCtrl* m_pSearchText;
    QLabel* m_pTypeLabel;
    QComboBox* m_pValueTypes;
    QCheckBox* m_pWholeWord;
    QCheckBox* m_pMatchCase;
    QPushButton* m_pSearch;
    QPushButton* m_pReset;
    QTimer m_Timer;
    zrplatform::HWND m_hView = 0;
    bool m_bFilling = false;
    int m_nRunHint = 0;
};

} // namespace preview_mode
