/*
 * Fills read-only labels with facts about the open database. load takes them from Data itself, not
 * from the sheet's properties copy, so a date format changed on another page but not yet applied
 * does not show here. The folder is kept whole in m_strFolder because its label may hold a
 * shortened form. Nothing can be edited, so save has nothing to write.
 */
#include "shell/properties/GeneralPage.h"

#include "common/ZRFileUtils.h"
#include "common/ZRMutex.h"
#include "dataengine/Data.h"
#include "shell/properties/PropertiesDlg.h"
#include "zrgui/ZRGUIText.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace properties {

GeneralPage::GeneralPage() : PropertiesPage(QStringLiteral("General")) {}

void GeneralPage::initControls()
{
    auto* group = new QGroupBox(QStringLiteral("Database information"), this);
    auto* form = new QFormLayout(group);
    auto addField = [&](const QString& label) {
        auto* field = new QLabel(group);
        // Names and paths are shown as they stand on disk, never read as HTML.
        field->setTextFormat(Qt::PlainText);
        field->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(label, field);
        return field;
    };
    m_pName = addField(QStringLiteral("Name:"));
    m_pPath = addField(QStringLiteral("Path:"));
    m_pCreated = addField(QStringLiteral("Created:"));
    m_pVersion = addField(QStringLiteral("Version:"));
    m_pItems = addField(QStringLiteral("Items:"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch(1);
}

QString GeneralPage::fieldText(int id) const
{
    switch (id) {
    case 1044:
        return m_pName->text();
    case 1045:
        // The whole folder, not the label's text, which may have lost its middle.
        return m_strFolder;
    case 1047:
        return m_pCreated->text();
    case 1048:
        return m_pVersion->text();
    case 1053:
        return m_pItems->text();
    default:
        return QString();
    }
}

void GeneralPage::load()
{
    PropertiesDlg* sheet = getPropertiesDlg();
    if (sheet == nullptr)
        return;
    dataengine::Data& data = sheet->getData();
    const std::wstring path = data.getFilePath();
    m_pName->setText(QString::fromStdWString(zrcommon::getFileTitleOfPath(path)));
    m_strFolder = QString::fromStdWString(zrcommon::getDriveOfPath(path) + zrcommon::getDirectoryOfPath(path));
    m_pPath->setToolTip(zrgui::plainToolTip(m_strFolder));
    // A folder wider than 320 pixels keeps its start and end around an ellipsis; the tooltip shows
    // all of it.
    m_pPath->setText(m_pPath->fontMetrics().elidedText(m_strFolder, Qt::ElideMiddle, 320));
    // Holding the shared pointer keeps this properties object alive while the date text is built
    // from it.
    const std::shared_ptr<const dataengine::Properties> properties = data.getProperties();
    m_pCreated->setText(QString::fromStdWString(properties->getCreationDateText(properties->getDateTimeMask())));
    m_pVersion->setText(QString::fromStdWString(data.getSerializator().getFileHeader().getFileVersionText()));
    int items = 0;
    {
        // The items are counted under Data's mutex. The block ends the locker's life before the
        // label is updated, so the lock covers the count alone.
        ZRMutexLocker lock(data.getMutex());
        lock.lock();
        items = data.getSerializator().getUserDataSet().countByDefinition(-1);
    }
    m_pItems->setText(QString::number(items));
}

} // namespace properties
