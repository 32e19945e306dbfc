/*
 * Gathers template, folder and name for a new database and turns them into its file path. The
 * location field is derived: updateLocation joins the shared default location and the name, and
 * both proposeName and save read the result back from the field. Choosing a template proposes a
 * free name, typing a name or choosing a folder refreshes the location, and save checks the input
 * and writes it to the shared data. initControls must run before load.
 */
#include "shell/dbwizard/NewDBsPage.h"

#include "common/PatternFinders.h"
#include "common/ZRFileUtils.h"
#include "dataengine/AppServices.h"
#include "dataengine/Data.h"
#include "shell/dbwizard/DBWizardDlg.h"
#include "shell/dbwizard/NewDBsListCtrl.h"
#include "shell/dbwizard/WizardMessage.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace dbwizard {

namespace {

// Removes every space, then trims other white space from the ends; a tab inside the text stays.
// "My Data Base" becomes "MyDataBase".
std::wstring withoutBlanks(const std::wstring& text)
{
    std::wstring result;
    for (wchar_t c : text)
        if (c != L' ')
            result += c;
    return QString::fromStdWString(result).trimmed().toStdWString();
}

} // namespace

NewDBsPage::NewDBsPage(QWidget* parent) : zrgui::ZRPage(QStringLiteral("New database"), parent) {}

NewDBsPage::~NewDBsPage() = default;

DBWizardData& NewDBsPage::data() const
{
    // The page's parent has to be a DBWizardDlg, as the cast does not check it.
    return static_cast<DBWizardDlg*>(getParent())->getData();
}

void NewDBsPage::initControls()
{
    m_pList = new NewDBsListCtrl(this);
    m_pLocationEdit = new QLineEdit(this);
    m_pLocationEdit->setReadOnly(true);
    m_pFolderButton = new QPushButton(QStringLiteral("..."), this);
    m_pFolderButton->setFixedWidth(32);
    m_pNameEdit = new QLineEdit(this);
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_pList, 0, 0, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("Location:"), this), 1, 0);
    layout->addWidget(m_pLocationEdit, 1, 1);
    layout->addWidget(m_pFolderButton, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Name:"), this), 2, 0);
    layout->addWidget(m_pNameEdit, 2, 1, 1, 2);
    layout->setRowStretch(0, 1);
    connect(m_pNameEdit, &QLineEdit::textChanged, this, &NewDBsPage::updateLocation);
    connect(m_pFolderButton, &QPushButton::clicked, this, &NewDBsPage::onBrowseFolder);
    connect(m_pList, &DBsListCtrl::itemClicked, this, &NewDBsPage::proposeName);
    connect(m_pList, &DBsListCtrl::itemDoubleClicked, this, [this] {
        // The name is proposed before OnOK, so that the double-clicked template's name and
        // location are in the fields by then.
        proposeName();
        getParent()->OnOK();
    });
}

void NewDBsPage::load()
{
    m_pList->init(&data());
    fillList();
    // This is what the field shows when no template is usable; otherwise proposeName replaces it
    // with a location that includes the name.
    m_pLocationEdit->setText(QString::fromStdWString(data().defaultLocation));
    if (m_pList->getItemCount() > 0) {
        m_pList->selectRow(0);
        proposeName();
    }
}

void NewDBsPage::fillList()
{
    // Only templates that pass the check are offered; each goes before the one listed last, so the list
    // shows them in the reverse of the data's order. The checking database has keys of its own.
    dataengine::Data checker(true);
    const std::wstring folder = dataengine::getTemplatesFolder();
    int position = 0;
    for (const DBWizardData::Template& entry : data().templates) {
        const std::wstring file = folder + L"/" + entry.title + L"." + dataengine::Data::getTemplateExtension();
        // A result of 0 means the template passed. A refused one gets no row and leaves the
        // position unchanged.
        if (checker.checkTemplate(file) == 0)
            position = m_pList->insertTemplate(position, entry.id, QString::fromStdWString(entry.title));
    }
}

void NewDBsPage::proposeName()
{
    DBWizardData::Template entry;
    // Nothing selected or an unknown id leaves the present name and location alone.
    if (m_pList->getSelectedRow() < 0 || !data().findTemplate(m_pList->getItemData(m_pList->getSelectedRow()), entry))
        return;
    const QString base = QString::fromStdWString(withoutBlanks(entry.title));
    // Tries the plain title first, then appends 1, 2 and so on until the folder does not exist.
    // With folders "Stock" and "Stock1" present, the name becomes "Stock2".
    for (int i = 0;; ++i) {
        m_pNameEdit->setText(i > 0 ? base + QString::number(i) : base);
        // The edit signals only a real change of its text, so the direct call makes sure the
        // location is current before the folder is tested.
        updateLocation();
        if (!zrcommon::ZRFileUtils::directoryExists(m_pLocationEdit->text().toStdWString()))
            break;
    }
}

void NewDBsPage::updateLocation()
{
    const QString location = QString::fromStdWString(data().defaultLocation);
    // An empty name leaves out the slash too, so the location is then the default folder itself.
    const QString text = m_pNameEdit->text().isEmpty() ? location : location + QLatin1Char('/') + m_pNameEdit->text();
    if (m_pLocationEdit->text() != text)
        m_pLocationEdit->setText(text);
}

void NewDBsPage::onBrowseFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Specify database location"),
                                                             QString::fromStdWString(data().defaultLocation));
    if (folder.isEmpty())
        return;
    // The choice goes into the shared data, and updateLocation builds on it; the typed name is
    // kept, and no new free number is sought for it in the new folder.
    data().defaultLocation = folder.toStdWString();
    updateLocation();
}

bool NewDBsPage::refuseName(const QString& text)
{
    showWizardMessage(this, QMessageBox::Critical, text);
    m_pNameEdit->setFocus();
    return false;
}

bool NewDBsPage::save(bool flag)
{
    DBWizardData& wizardData = data();
    DBWizardData::Template entry;
    const int selected = m_pList->getSelectedRow();
    // -1 stands for no template, either because no row is selected or because its id is not found;
    // the check below relies on it.
    wizardData.templateId = selected >= 0 && wizardData.findTemplate(m_pList->getItemData(selected), entry)
                                ? entry.id
                                : -1;
    wizardData.name = m_pNameEdit->text().toStdWString();
    const std::wstring location = m_pLocationEdit->text().toStdWString();
    const std::wstring extension = dataengine::Data::getDatabaseExtension();
    // The checks apply only without the flag. With it, the values are stored as they are and the
    // page answers true.
    if (!flag) {
        if (wizardData.templateId < 0) {
            showWizardMessage(this, QMessageBox::NoIcon, QStringLiteral("Please select a database template from the list."));
            return false;
        }
        if (wizardData.name.empty())
            return refuseName(QStringLiteral("Provide name for the new database"));
        // The set allows letters, digits, white space and underscores, but neither slash nor dot,
        // which both have a meaning in the path built below.
        if (!zrcommon::matchesPattern(wizardData.name, L"[[:alnum:][:space:]_]+", true))
            return refuseName(QStringLiteral("The database name is incorrect. Use only alphanumeric characters."));
        // An existing folder is acceptable as long as it holds no file with the database
        // extension; a folder that is not there yet passes at once.
        if (zrcommon::ZRFileUtils::directoryExists(location)
            && !zrcommon::ZRFileUtils::listDirectory(location + L"/*." + extension, true, false).empty()) {
            showWizardMessage(this, QMessageBox::Critical,
                              QStringLiteral("Cannot create database. Reason: directory '%1' already exists and "
                                             "contains at least one database file.\nChoose different location.")
                                  .arg(QString::fromStdWString(location)));
            return false;
        }
    }
    // The location already ends in the name, so the name occurs twice: location "/data/Stock" and
    // name "Stock" give "/data/Stock/Stock." followed by the extension.
    wizardData.path = location + L"/" + wizardData.name + L"." + extension;
    return true;
}

} // namespace dbwizard
