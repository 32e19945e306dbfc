#pragma once
// The database wizard: the user picks a known database (or browses for one) or a template and a name for a
// new database. It opens and creates nothing: after OK, getData holds the choice (resultKind 1 open with
// path; 2 create with templateId, name, path and defaultLocation). The caller sets style bit 0, so that
// leaving a page writes it back silently and only the page the user is on is checked.
#include "shell/dbwizard/DBWizardData.h"
#include "zrgui/ZRPropertySheet.h"

namespace dbwizard {

class ExistingDBsPage;
class NewDBsPage;

class DBWizardDlg : public zrgui::ZRPropertySheet {
    Q_OBJECT
public:
    enum PageIndex { PAGE_EXISTING = 0, PAGE_NEW = 1 };

    // Opens on the new-database page when the data's resultKind is 2, else on the known databases.
    explicit DBWizardDlg(const DBWizardData& data, QWidget* parent = nullptr);
    ~DBWizardDlg() override;

    DBWizardData& getData() { return m_Data; }
    ExistingDBsPage* existingPage() const { return m_pExistingPage; }
    NewDBsPage* newPage() const { return m_pNewPage; }

    // Only the page the user is on is checked; its kind becomes the result.
    bool applyChanges() override;
    bool isModified() override { return false; }
    void updateCaption();

protected:
    void onInitDialog() override { updateCaption(); }
    void onActivePageChanged() override { updateCaption(); }

private:
    DBWizardData m_Data;
    ExistingDBsPage* m_pExistingPage = nullptr;
    NewDBsPage* m_pNewPage = nullptr;
};

} // namespace dbwizard
