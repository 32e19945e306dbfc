/*
 * Lets the user change a category's icon and name and holds the result for the caller. The
 * constructor fills the icon box from the stored system icons and picks the present one; accept
 * checks the name and only then moves the edits into m_sName and m_nIconId. After a cancel both
 * still hold the values given at the start. Nothing is written to the data here.
 */
#include "preview_mode/CatPropsDlg.h"

#include "common/ZRMutex.h"
#include "dataengine/Data.h"
#include "dataengine/ProductNames.h"
#include "dataengine/ResourceItems.h"
#include "zrgui/ZRGUIText.h"
#include "zrgui/ZRIconComboBox.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>

namespace preview_mode {

namespace {
constexpr int DEFAULT_ICON_RESOURCE = 161;
}

CatPropsDlg::CatPropsDlg(dataengine::Data& data, const QString& name, int iconId, QWidget* parent)
    : QDialog(parent), m_pIcons(new zrgui::ZRIconComboBox(this)), m_pNameEdit(new QLineEdit(name, this)),
      m_sName(name), m_nIconId(iconId)
{
    setWindowTitle(QStringLiteral("Category properties"));
    // The two short rows alone would make the title bar cut the caption.
    setMinimumWidth(zrgui::getCaptionWidth(*this));
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Icon:"), m_pIcons);
    layout->addRow(QStringLiteral("Name:"), m_pNameEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CatPropsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CatPropsDlg::reject);

    std::list<dataengine::ResourceItem> icons;
    {
        // The mutex is held only while the list is read; the widgets are filled after this block.
        ZRMutexLocker locker(data.getMutex());
        locker.lock();
        data.getSerializator().getResourceItems().getItemsOfType(dataengine::ResourceItem::TYPE_SYSTEM_ICON, icons);
    }
    int current = -1;
    int fallback = -1;
    for (const dataengine::ResourceItem& icon : icons) {
        // Skipped icons make combo rows differ from places in the list, so the row is taken from
        // the box's count before the insertion.
        if (icon.getHandler() == nullptr)
            continue;
        const int item = m_pIcons->count();
        // The SQL id is the item's data and goes back to the caller; the icon id only picks the
        // picture.
        m_pIcons->addItem(QString(), icon.getSQLID());
        m_pIcons->SetIcon(item, static_cast<unsigned>(icon.getIconId()));
        if (icon.getSQLID() == iconId)
            current = item;
        if (icon.getIconId() == DEFAULT_ICON_RESOURCE && fallback < 0)
            fallback = item;
    }
    // The category's own icon wins over the first default one. With neither, -1 leaves the box
    // without a choice, and accept then keeps the given icon id.
    m_pIcons->setCurrentIndex(current >= 0 ? current : fallback);
}

CatPropsDlg::~CatPropsDlg() = default;

void CatPropsDlg::accept()
{
    const QString name = m_pNameEdit->text();
    if (name.isEmpty()) {
        QMessageBox::warning(this, QString::fromStdWString(dataengine::getProductName()),
                             QStringLiteral("Category name cannot be empty."));
        return;
    }
    m_sName = name;
    if (m_pIcons->currentIndex() >= 0)
        m_nIconId = m_pIcons->currentData().toInt();
    QDialog::accept();
}

} // namespace preview_mode
