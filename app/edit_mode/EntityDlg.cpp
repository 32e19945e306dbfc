/*
 * Builds a dialog around one name field and checks the typed name before the dialog may close. The
 * caller's definition is copied in on construction, and only a name that passes the checks is
 * written into that copy, which the caller reads back through getEntity. The engine is asked for a
 * form of the same name, but nothing is stored here.
 */
#include "edit_mode/EntityDlg.h"

#include "dataengine/Data.h"
#include "dataengine/ProductNames.h"
#include "zrgui/ZRMessageBox.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace edit_mode {

EntityDlg::EntityDlg(dataengine::Data& data, const dataengine::Entity& definition, QWidget* parent)
    : QDialog(parent), m_Data(data), m_Entity(definition), m_pName(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("New form"));
    auto* group = new QGroupBox(this);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(new QLabel(QStringLiteral("Provide name for the new form."), group));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Name:"), group));
    row->addWidget(m_pName);
    groupLayout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &EntityDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &EntityDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    m_pName->setFocus();
}

// Both refusals return before the base accept runs, so the dialog stays open with the typed text
// and m_Entity unchanged.
void EntityDlg::accept()
{
    const QString name = m_pName->text();
    const QString title = QString::fromStdWString(dataengine::getProductName());
    if (name.isEmpty()) {
        QMessageBox::critical(this, title, QStringLiteral("Name cannot be empty!"));
        return;
    }
    const dataengine::Entity existing = m_Data.getEntityDefByName(name.toStdWString());
    // The lookup answers the empty entity when no form has the name, so a different answer is a
    // clash.
    if (existing != dataengine::Entity::getEmptyEntity()) {
        const QString question = QStringLiteral("The item type with the same name ('%1') already exists. "
                                                "Do you want to continue?")
                                     .arg(QString::fromStdWString(existing.name));
        // No is the default button, and an answer other than Yes returns to the dialog.
        if (zrgui::showMessageBox(this, QMessageBox::Warning, title, question, QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::No)
            != QMessageBox::Yes)
            return;
    }
    m_Entity.name = name.toStdWString();
    QDialog::accept();
}

} // namespace edit_mode
