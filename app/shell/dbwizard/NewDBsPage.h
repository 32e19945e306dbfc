#pragma once
// The wizard's page for creating a database: a usable template, the location and the new database's name.
#include "zrgui/ZRPage.h"

class DBWizardData;
class QLineEdit;
class QPushButton;

namespace dbwizard {

class NewDBsListCtrl;

class NewDBsPage : public zrgui::ZRPage {
    Q_OBJECT
public:
    explicit NewDBsPage(QWidget* parent = nullptr);
    ~NewDBsPage() override;

    void initControls() override;
    void load() override;
    bool save(bool flag) override;
    // Puts the selected template's title, without blanks and with the first free number, into the name.
    void proposeName();
    // The location shows the default location, followed by the name when there is one.
    void updateLocation();
    void onBrowseFolder();

    NewDBsListCtrl* list() const { return m_pList; }
    QLineEdit* locationEdit() const { return m_pLocationEdit; }
    QLineEdit* nameEdit() const { return m_pNameEdit; }
    QPushButton* folderButton() const { return m_pFolderButton; }

private:
    DBWizardData& data() const;
    void fillList();
    // Shows why the name is refused and puts the focus on it; false.
    bool refuseName(const QString& text);

    NewDBsListCtrl* m_pList = nullptr;
    QLineEdit* m_pLocationEdit = nullptr;
    QPushButton* m_pFolderButton = nullptr;
    QLineEdit* m_pNameEdit = nullptr;
};

} // namespace dbwizard
