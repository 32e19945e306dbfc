/*
 * Lets the user pick one form and hands it back through m_Chosen, which is both input and result.
 * exec fills the list around the form set beforehand, and accept replaces it with the full
 * definition of the selected one; cancelling leaves it as it was.
 */
#include "preview_mode/EntityListDlg.h"

#include "dataengine/Data.h"
#include "dataengine/ProductNames.h"
#include "preview_mode/EntityDefsListCtrl.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QMessageBox>
#include <QVBoxLayout>

namespace preview_mode {

EntityListDlg::EntityListDlg(dataengine::Data& data, QWidget* parent)
    : QDialog(parent), m_Data(data), m_pList(new EntityDefsListCtrl(this))
{
    setWindowTitle(QStringLiteral("New item"));
    auto* group = new QGroupBox(QStringLiteral("Select type of the item you want to create."), this);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_pList);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &EntityListDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &EntityListDlg::reject);
    // A double click takes the same path as OK, including the check for a selection.
    connect(m_pList, &QListView::doubleClicked, this, &EntityListDlg::accept);
}

EntityListDlg::~EntityListDlg() = default;

int EntityListDlg::exec()
{
    // The list is filled at each run, so it shows the forms present now, with the last chosen one
    // preselected.
    m_pList->fill(m_Data, m_Chosen.defid);
    return QDialog::exec();
}

void EntityListDlg::accept()
{
    const int id = m_pList->getSelectedId();
    // Without a selection, as when there are no forms, the dialog stays open and m_Chosen is
    // untouched.
    if (id < 0) {
        QMessageBox::warning(this, QString::fromStdWString(dataengine::getProductName()),
                             QStringLiteral("Select item you want to add!"));
        return;
    }
    m_Chosen = m_Data.getEntityDef(id);
    QDialog::accept();
}

} // namespace preview_mode
