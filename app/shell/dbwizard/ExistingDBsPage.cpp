/*
 * Lets the user pick a known database or browse for a file, and writes the chosen path into the
 * data shared with the dialog. A double click and a finished Browse both go straight to the
 * dialog's OnOK. The page keeps a browsed path in its own members until save, where it takes
 * precedence over the selected row. initControls must run before load, which fills the list made
 * there.
 */
#include "shell/dbwizard/ExistingDBsPage.h"

#include "common/ZRFileUtils.h"
#include "dataengine/Data.h"
#include "shell/dbwizard/DBWizardDlg.h"
#include "shell/dbwizard/ExistingDBsListCtrl.h"
#include "shell/dbwizard/WizardMessage.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace dbwizard {

ExistingDBsPage::ExistingDBsPage(QWidget* parent) : zrgui::ZRPage(QStringLiteral("Open database"), parent) {}

ExistingDBsPage::~ExistingDBsPage() = default;

DBWizardData& ExistingDBsPage::data() const
{
    // The cast is unchecked: the page's parent has to be a DBWizardDlg.
    return static_cast<DBWizardDlg*>(getParent())->getData();
}

void ExistingDBsPage::initControls()
{
    m_pList = new ExistingDBsListCtrl(this);
    m_pBrowseButton = new QPushButton(QStringLiteral("Browse"), this);
    auto* text = new QLabel(QStringLiteral("Select a database from the list or use the Browse button to find it."),
                            this);
    text->setWordWrap(true);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(text, 1);
    bottom->addWidget(m_pBrowseButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pList, 1);
    layout->addLayout(bottom);
    connect(m_pBrowseButton, &QPushButton::clicked, this, &ExistingDBsPage::onBrowse);
    connect(m_pList, &DBsListCtrl::itemDoubleClicked, this, [this] { getParent()->OnOK(); });
}

void ExistingDBsPage::load()
{
    // init binds the data and adds the columns that fillList depends on, so it goes first.
    m_pList->init(&data());
    m_pList->fillList();
}

void ExistingDBsPage::onBrowse()
{
    const QString extension = QString::fromStdWString(dataengine::Data::getDatabaseExtension());
    QFileDialog dialog(this);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("Fernwick database (*.%1)").arg(extension));
    dialog.setDefaultSuffix(extension);
    // Cancelling leaves an earlier choice as it was and does not close the dialog.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // Path and mark are both set before OnOK, so that a save made from there already sees the
    // browsed file.
    m_sBrowsedPath = dialog.selectedFiles().first().toStdWString();
    m_bBrowsed = true;
    getParent()->OnOK();
}

bool ExistingDBsPage::save(bool flag)
{
    DBWizardData& wizardData = data();
    // The page writes its own choice: the browsed file, else the selected database, else nothing.
    wizardData.path = m_sBrowsedPath;
    DBWizardData::Database database;
    // Without a selection the row is -1 and its id is -1 too, so the lookup is made with an id no
    // row carries.
    if (!m_bBrowsed && wizardData.findDatabase(m_pList->getItemData(m_pList->getSelectedRow()), database))
        wizardData.path = database.path;
    // With the flag set the path is stored unchecked, even when it is empty; the two checks below
    // apply only without it.
    if (flag)
        return true;
    if (wizardData.path.empty()) {
        showWizardMessage(this, QMessageBox::Warning, QStringLiteral("Please select a database to open."));
        return false;
    }
    // The list also shows databases whose file is missing, so a selected entry still has to be
    // checked here.
    if (!zrcommon::ZRFileUtils::fileExists(wizardData.path)) {
        showWizardMessage(this, QMessageBox::Warning,
                          QStringLiteral("The location of this database (%1) is invalid.")
                              .arg(QString::fromStdWString(wizardData.path)));
        return false;
    }
    return true;
}

} // namespace dbwizard
