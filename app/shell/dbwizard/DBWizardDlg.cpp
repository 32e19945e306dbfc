#include "shell/dbwizard/DBWizardDlg.h"

#include "shell/dbwizard/ExistingDBsPage.h"
#include "shell/dbwizard/NewDBsPage.h"

namespace dbwizard {

DBWizardDlg::DBWizardDlg(const DBWizardData& data, QWidget* parent)
    : zrgui::ZRPropertySheet(QStringLiteral("Open existing database"), parent,
                             data.resultKind == 2 ? PAGE_NEW : PAGE_EXISTING),
      m_Data(data)
{
    m_pExistingPage = new ExistingDBsPage;
    m_pNewPage = new NewDBsPage;
    addPage(m_pExistingPage);
    addPage(m_pNewPage);
    // Room for a few rows of databases and templates; the sheet grows to its largest page when shown.
    resize(500, 400);
}

DBWizardDlg::~DBWizardDlg() = default;

bool DBWizardDlg::applyChanges()
{
    zrgui::ZRPage* page = getActivePage();
    if (page == nullptr || !page->save(false))
        return false;
    m_Data.resultKind = getActiveIndex() == PAGE_NEW ? 2 : 1;
    return true;
}

void DBWizardDlg::updateCaption()
{
    setWindowTitle(getActiveIndex() == PAGE_NEW ? QStringLiteral("Create new database")
                                                : QStringLiteral("Open existing database"));
}

} // namespace dbwizard
