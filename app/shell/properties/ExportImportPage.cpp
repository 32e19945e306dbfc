/*
 * Offers three CSV separators and carries the chosen one to and from csv_separator in the sheet's
 * properties copy. load and save use the combo box, so initControls has to come first. The open
 * database is not touched here; the sheet hands the copy over when it applies its changes.
 */
#include "shell/properties/ExportImportPage.h"

#include "shell/properties/PropertiesDlg.h"
#include "shell/properties/PropertiesMessage.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace properties {

ExportImportPage::ExportImportPage() : PropertiesPage(QStringLiteral("Export/Import")) {}

void ExportImportPage::initControls()
{
    auto* group = new QGroupBox(QStringLiteral("Export"), this);
    m_pSeparator = new QComboBox(group);
    m_pSeparator->addItems({QStringLiteral(";"), QStringLiteral(","), QStringLiteral(" ")});
    auto* row = new QHBoxLayout(group);
    row->addWidget(new QLabel(QStringLiteral("CSV separator:"), group));
    row->addWidget(m_pSeparator, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch(1);
}

void ExportImportPage::load()
{
    PropertiesDlg* sheet = getPropertiesDlg();
    if (sheet == nullptr)
        return;
    const QString separator(QChar(static_cast<char16_t>(sheet->getPropertiesCopy().csv_separator)));
    // A stored character outside the list, such as a tab, gives -1 and leaves the box blank; save
    // then refuses until an entry is chosen.
    m_pSeparator->setCurrentIndex(m_pSeparator->findText(separator, Qt::MatchStartsWith));
}

bool ExportImportPage::save(bool silent)
{
    PropertiesDlg* sheet = getPropertiesDlg();
    if (sheet == nullptr)
        return false;
    const QString text = m_pSeparator->currentText();
    // Empty means no selection, since even the blank entry is a space of length 1. The result is
    // false with or without silent.
    if (text.isEmpty()) {
        if (!silent)
            showPropertiesMessage(this, QMessageBox::Warning,
                                  QStringLiteral("CSV Separator cannot be empty. Please correct this."));
        return false;
    }
    sheet->getPropertiesCopy().csv_separator = static_cast<wchar_t>(text.at(0).unicode());
    return true;
}

} // namespace properties
