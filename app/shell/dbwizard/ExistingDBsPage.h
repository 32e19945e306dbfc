#pragma once
// The wizard's page for opening a known database, or one found with Browse.
#include "zrgui/ZRPage.h"

#include <string>

class DBWizardData;
class QPushButton;

namespace dbwizard {

class ExistingDBsListCtrl;

class ExistingDBsPage : public zrgui::ZRPage {
    Q_OBJECT
public:
    explicit ExistingDBsPage(QWidget* parent = nullptr);
    ~ExistingDBsPage() override;

    void initControls() override;
    void load() override;
    bool save(bool flag) override;
    void onBrowse();

    ExistingDBsListCtrl* list() const { return m_pList; }
    QPushButton* browseButton() const { return m_pBrowseButton; }

private:
    DBWizardData& data() const;

    ExistingDBsListCtrl* m_pList = nullptr;
    QPushButton* m_pBrowseButton = nullptr;
    bool m_bBrowsed = false;
    // Kept apart from the shared path, which the other page also writes whenever it is saved.
    std::wstring m_sBrowsedPath;
};

} // namespace dbwizard
