/*
 * Runs the integrity check from a button and reports how many issues it dealt with. onVerify works
 * directly on the sheet's Data, not on the properties copy, so its repairs do not wait for the
 * sheet's applyChanges. The page holds no settings, which is why load does nothing and save
 * succeeds.
 */
#include "shell/properties/MaintenancePage.h"

#include "dataengine/Category.h"
#include "dataengine/Data.h"
#include "shell/properties/PropertiesDlg.h"
#include "shell/properties/PropertiesMessage.h"
#include "zrgui/ZRWaitCursor.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <list>

namespace properties {

MaintenancePage::MaintenancePage() : PropertiesPage(QStringLiteral("Maintenance")) {}

void MaintenancePage::initControls()
{
    auto* group = new QGroupBox(QStringLiteral("Database integrity"), this);
    m_pVerify = new QPushButton(QStringLiteral("Verify/Fix"), group);
    auto* column = new QVBoxLayout(group);
    column->addWidget(new QLabel(
        QStringLiteral("The button initiates integrity check procedure.\nThis operation may take a while."), group));
    column->addWidget(m_pVerify, 0, Qt::AlignLeft);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch(1);
    connect(m_pVerify, &QPushButton::clicked, this, &MaintenancePage::onVerify);
}

void MaintenancePage::onVerify()
{
    PropertiesDlg* sheet = getPropertiesDlg();
    if (sheet == nullptr)
        return;
    // Declared outside the block so that the count outlives the wait cursor, which is gone before
    // the message box opens.
    int issues = 0;
    {
        const zrgui::ZRWaitCursor wait;
        std::list<dataengine::Category> categories;
        // Fills the list that verifyCategoryStatistics takes next, so the rebuild has to come
        // first.
        sheet->getData().rebuildCategoryStatistics(categories, nullptr);
        std::wstring report;
        issues = sheet->getData().verifyCategoryStatistics(categories, &report, true);
    }
    showPropertiesMessage(this, QMessageBox::Information,
                          issues <= 0 ? QStringLiteral("Verification completed. No issues found.")
                                      : QStringLiteral("Verification completed. Found and fixed %1 issues.").arg(issues));
}

} // namespace properties
