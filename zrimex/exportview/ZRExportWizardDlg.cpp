/*
 * Lets the user tick columns, rename them and pick a target file, all on the dialog's own mapping.
 * The constructor builds the controls first, as filling the grid and the path field needs them.
 * From then on the grid and the path field hold the edits, and m_Mapping stays as given until
 * accept has validated them and rebuilds it from the rows. The source id travels through the grid
 * as the row's integer, so that it comes back with the names.
 */
#include "zrimex/exportview/ZRExportWizardDlg.h"

#include "common/ZRAppUtils.h"
#include "common/ZRFileUtils.h"
#include "zrgui/listctrl/ZRCellCheckBox.h"
#include "zrgui/listctrl/ZRCellEdit.h"
#include "zrgui/listctrl/ZRListCtrl.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using zrcommon::ZRFileUtils;

namespace exportview {

namespace {

constexpr int PART_DIRECTORY = 2;
constexpr int PART_TITLE = 3;
constexpr int DIALOG_WIDTH = 420;
constexpr int DIALOG_HEIGHT = 500;

// The folder of a path without its trailing '/': empty for a bare file name and for a file in the root.
std::wstring folderOf(const std::wstring& path)
{
    std::wstring folder = ZRFileUtils::splitPath(PART_DIRECTORY, path);
    ZRFileUtils::removeTrailingBackslash(folder);
    return folder;
}

} // namespace

ZRExportWizardDlg::ZRExportWizardDlg(const exportengine::ZRExportMapping& mapping, QWidget* parent)
    : QDialog(parent), m_Mapping(mapping)
{
    setWindowTitle(QStringLiteral("Export"));
    createControls();
    resize(DIALOG_WIDTH, DIALOG_HEIGHT);
    fillGrid();

    std::wstring path = m_Mapping.getFilePath();
    // A path without a folder passes validateFilePath, so an empty one has to be caught on its
    // own. A stored path whose folder is gone is replaced by the default as well.
    if (path.empty() || !validateFilePath(path))
        initFilePath(path);
    m_pPathEdit->setText(QString::fromStdWString(path));
}

ZRExportWizardDlg::~ZRExportWizardDlg() = default;

void ZRExportWizardDlg::createControls()
{
    // Every control gets a parent here, so Qt deletes them with the dialog and the raw member
    // pointers need no delete.
    auto* mappingGroup = new QGroupBox(QStringLiteral("Field mapping"), this);
    m_pGrid = new zrlistctrl::ZRListCtrl(mappingGroup);
    m_pCheckAllBox = new QCheckBox(QStringLiteral("Check/Uncheck all"), mappingGroup);
    auto* mappingLayout = new QVBoxLayout(mappingGroup);
    mappingLayout->addWidget(m_pGrid, 1);
    mappingLayout->addWidget(m_pCheckAllBox);

    auto* fileGroup = new QGroupBox(QStringLiteral("Target file"), this);
    m_pPathEdit = new QLineEdit(fileGroup);
    m_pChooseFileButton = new QPushButton(QStringLiteral("..."), fileGroup);
    // Push buttons in a QDialog are auto-default unless told otherwise; with this off here and on
    // Cancel, Enter goes to the Export button.
    m_pChooseFileButton->setAutoDefault(false);
    m_pChooseFileButton->setFixedWidth(m_pChooseFileButton->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    auto* fileLayout = new QHBoxLayout(fileGroup);
    fileLayout->addWidget(m_pPathEdit, 1);
    fileLayout->addWidget(m_pChooseFileButton);

    auto* cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setAutoDefault(false);
    m_pExportButton = new QPushButton(QStringLiteral("Export"), this);
    m_pExportButton->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancelButton);
    buttons->addWidget(m_pExportButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mappingGroup, 1);
    layout->addWidget(fileGroup);
    layout->addLayout(buttons);

    // Connected to clicked, not toggled: setChecked emits toggled but never clicked, so the
    // handler can set the box itself without being called again.
    connect(m_pCheckAllBox, &QCheckBox::clicked, this, &ZRExportWizardDlg::onCheckUncheckAll);
    connect(m_pChooseFileButton, &QPushButton::clicked, this, &ZRExportWizardDlg::onChooseFileBtn);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pExportButton, &QPushButton::clicked, this, &ZRExportWizardDlg::accept);
}

void ZRExportWizardDlg::fillGrid()
{
    // Sized when the grid first shows.
    m_pGrid->insertColumn(COLUMN_EXPORT, QStringLiteral("Export"), 0);
    m_pGrid->insertColumn(COLUMN_SOURCE, QStringLiteral("Source name"), 0);
    m_pGrid->insertColumn(COLUMN_TARGET, QStringLiteral("Target name"), 0);

    int row = 0;
    for (const auto& item : m_Mapping.getExportMappingItems()) {
        m_pGrid->addValue(QString::fromStdWString(item.sourceName), row, COLUMN_SOURCE);
        m_pGrid->addCellHandler(row, COLUMN_TARGET, new zrlistctrl::ZRCellEdit);
        m_pGrid->setValue(QString::fromStdWString(item.targetName), row, COLUMN_TARGET);
        auto* check = new zrlistctrl::ZRCellCheckBox;
        check->setValue(item.exported ? 1 : 0);
        m_pGrid->addCellHandler(row, COLUMN_EXPORT, check);
        // The source id is not visible in any column; accept reads it back from here for the
        // rebuilt mapping.
        m_pGrid->setRowInteger(row, item.sourceId);
        ++row;
    }
    m_pCheckAllBox->setChecked(m_bAllChecked);
    m_pGrid->enableAll(true);
}

void ZRExportWizardDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show sets the widths, so hiding and showing the dialog again keeps widths
    // changed in between.
    if (m_bColumnsSized)
        return;
    m_bColumnsSized = true;
    // The columns share the grid's client width as it is laid out on the first show.
    const double clientWidth = m_pGrid->viewport()->width();
    // The three shares add up to 90 percent and leave the rest free: a client width of 400 gives
    // 80, 140 and 140.
    m_pGrid->setColumnWidth(COLUMN_EXPORT, static_cast<int>(clientWidth * 0.2));
    m_pGrid->setColumnWidth(COLUMN_SOURCE, static_cast<int>(clientWidth * 0.35));
    m_pGrid->setColumnWidth(COLUMN_TARGET, static_cast<int>(clientWidth * 0.35));
}

void ZRExportWizardDlg::initFilePath(std::wstring& path)
{
    std::wstring home = zrcommon::ZRAppUtils::getEnvironmentVariable(L"HOME");
    if (home.empty()) {
        // Never a shared folder: without a home the user chooses the file.
        path.clear();
        return;
    }
    // Without this a home of "/home/a/" would give "/home/a//fwk.csv" instead of
    // "/home/a/fwk.csv".
    ZRFileUtils::removeTrailingBackslash(home);
    path = home + L"/fwk.csv";
}

bool ZRExportWizardDlg::validateFilePath(const std::wstring& path)
{
    const std::wstring folder = folderOf(path);
    // An empty folder must be let through before the existence test, as it stands for a bare file
    // name or a file in the root. Only the folder counts; the file itself need not exist yet.
    return folder.empty() || ZRFileUtils::directoryExists(folder);
}

void ZRExportWizardDlg::onChooseFileBtn()
{
    const std::wstring text = m_pPathEdit->text().toStdWString();
    QString startName;
    if (!text.empty()) {
        const std::wstring folder = folderOf(text);
        // With an existing folder the dialog opens on the whole path. Otherwise it gets only the
        // title part, so that it is not sent to a folder that does not exist.
        startName = QString::fromStdWString(ZRFileUtils::directoryExists(folder) ? text
                                                                                  : ZRFileUtils::splitPath(PART_TITLE, text));
    }
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("CSV files (*.csv)"));
    // Added to a name typed without a suffix: "list" comes back as "list.csv".
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (!startName.isEmpty())
        dialog.selectFile(startName);
    // On cancel the path field keeps its text.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    m_pPathEdit->setText(dialog.selectedFiles().constFirst());
}

void ZRExportWizardDlg::onCheckUncheckAll()
{
    // The member decides, not the state the click gave the box. It starts as true, so the first
    // click unticks all rows and the second ticks them again; the box is then set to match.
    m_bAllChecked = !m_bAllChecked;
    m_pCheckAllBox->setChecked(m_bAllChecked);
    for (int row = 0; row < m_pGrid->getRowCount(); ++row)
        m_pGrid->setValue(m_bAllChecked ? 1 : 0, row, COLUMN_EXPORT);
}

// Stops at the first row without a target name, so the user sees one message at a time. The name
// is required for unticked rows too, since accept stores them as well. A grid without rows ends in
// the "at least one item" message.
bool ZRExportWizardDlg::validateMappingGrid()
{
    bool anyChecked = false;
    for (int row = 0; row < m_pGrid->getRowCount(); ++row) {
        if (m_pGrid->getValueStr(row, COLUMN_TARGET).isEmpty()) {
            showMessage(QMessageBox::Warning,
                        QStringLiteral("Target column name for column '%1' is empty. Please correct this.")
                            .arg(m_pGrid->getValueStr(row, COLUMN_SOURCE)));
            return false;
        }
        anyChecked = anyChecked || m_pGrid->getValueInt(row, COLUMN_EXPORT) != 0;
    }
    if (!anyChecked) {
        showMessage(QMessageBox::Warning, QStringLiteral("Please check at least one item to be exported."));
        return false;
    }
    return true;
}

bool ZRExportWizardDlg::validate()
{
    // The grid is checked before the path, and each check shows its own message before it returns
    // false, so a caller needs to report nothing.
    if (!validateMappingGrid())
        return false;
    const QString path = m_pPathEdit->text();
    if (path.isEmpty()) {
        showMessage(QMessageBox::Warning, QStringLiteral("Please choose the target file."));
        return false;
    }
    if (!validateFilePath(path.toStdWString())) {
        showMessage(QMessageBox::Critical, QStringLiteral("Path '%1' is invalid. Please correct this.").arg(path));
        return false;
    }
    return true;
}

void ZRExportWizardDlg::accept()
{
    // Returning without QDialog::accept keeps the dialog open with the user's input. The mapping
    // is not touched before this point, so Cancel after a failed attempt still leaves it as it was
    // given.
    if (!validate())
        return;
    // The old items must go first, because addMappingItem appends and each row would otherwise be
    // there twice. Unticked rows are stored too, with exported false, which keeps their target
    // names for the owner.
    m_Mapping.clear();
    for (int row = 0; row < m_pGrid->getRowCount(); ++row)
        m_Mapping.addMappingItem(m_pGrid->getValueStr(row, COLUMN_SOURCE).toStdWString(), m_pGrid->getRowInteger(row),
                                 m_pGrid->getValueStr(row, COLUMN_TARGET).toStdWString(),
                                 m_pGrid->getValueInt(row, COLUMN_EXPORT) != 0);
    // Set separately, since clear leaves the old path in place.
    m_Mapping.setFilePath(m_pPathEdit->text().toStdWString());
    QDialog::accept();
}

void ZRExportWizardDlg::showMessage(QMessageBox::Icon icon, const QString& text)
{
    // The box is modal to the dialog, and exec returns only once the user has closed it, so
    // validation waits for the answer.
    QMessageBox box(icon, QApplication::applicationDisplayName(), text, QMessageBox::Ok, this);
    box.exec();
}

} // namespace exportview
