/*
 * Edits a field's value list on working copies. The order of calls is setValue, exec, getValue:
 * the first copies the given change, exec fills the controls from the copies, and the last folds
 * them back into the result. In between, the handlers change m_Values and the style and type in
 * m_Field, while m_Result collects flags for what was changed. After a change to the list,
 * fillValues reloads the model and restores the selection, and updateButtonStates then enables
 * what the selection, the text and the styles permit.
 */
#include "edit_mode/ValuesCollectionDlg.h"

#include "common/ZRException.h"
#include "dataengine/FieldTypes.h"
#include "dataengine/ProductNames.h"
#include "dataengine/ValueConversion.h"
#include "edit_mode/ValueListModel.h"
#include "zrgui/ZRMessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace edit_mode {

using dataengine::STYLE_REQUIRED;
using dataengine::STYLE_UNIQUE;

namespace {

QString productName()
{
    return QString::fromStdWString(dataengine::getProductName());
}

QString fromWide(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

// An OK box without icon.
void showPlainMessage(QWidget* parent, const QString& text)
{
    QMessageBox(QMessageBox::NoIcon, productName(), text, QMessageBox::Ok, parent).exec();
}

} // namespace

// The model is built before m_Values, which is declared further down in the class. That works
// because its constructor only binds the reference; it must not read the list there.
ValuesCollectionDlg::ValuesCollectionDlg(QWidget* parent)
    : ZRCellDlg(parent), m_pNewValue(new QLineEdit(this)), m_pAdd(new QPushButton(QStringLiteral("Add"), this)),
      m_pDelete(new QPushButton(QStringLiteral("Delete"), this)),
      m_pRename(new QPushButton(QStringLiteral("Rename"), this)), m_pValues(new QListView(this)),
      m_pValuesModel(new ValueListModel(m_Values, this)),
      m_pUp(new QPushButton(QStringLiteral("Up"), this)), m_pDown(new QPushButton(QStringLiteral("Down"), this)),
      m_pType(new QComboBox(this)), m_pUnique(new QCheckBox(QStringLiteral("Unique"), this)),
      m_pRequired(new QCheckBox(QStringLiteral("Required"), this))
{
    setWindowTitle(QStringLiteral("Value list"));
    // A list of very many entries shows at once only when the view need not measure every entry.
    m_pValues->setUniformItemSizes(true);
    m_pValues->setModel(m_pValuesModel);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Enter in the text adds it: Add is the default button, not OK.
    for (QPushButton* button : {m_pDelete, m_pRename, m_pUp, m_pDown, buttons->button(QDialogButtonBox::Ok),
                                buttons->button(QDialogButtonBox::Cancel)})
        button->setAutoDefault(false);
    // Push buttons in a dialog start as auto-default, so a focused one would take Enter away from
    // Add if the loop above had not switched that off.
    m_pAdd->setDefault(true);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("New value:"), this), 0, 0, 1, 2);
    grid->addWidget(m_pNewValue, 1, 0);
    grid->addWidget(m_pAdd, 1, 1);
    grid->addWidget(m_pDelete, 2, 1);
    grid->addWidget(m_pRename, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Values:"), this), 4, 0, 1, 2);
    grid->addWidget(m_pValues, 5, 0, 3, 1);
    grid->addWidget(m_pUp, 5, 1);
    grid->addWidget(m_pDown, 6, 1);
    // The list spans grid rows 5 to 7, and row 7 has no button; giving it the stretch keeps Up and
    // Down at the top.
    grid->setRowStretch(7, 1);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(new QLabel(QStringLiteral("Type:"), this));
    typeRow->addWidget(m_pType, 1);
    grid->addLayout(typeRow, 8, 0, 1, 2);
    grid->addWidget(m_pUnique, 9, 0, 1, 2);
    grid->addWidget(m_pRequired, 10, 0, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pAdd, &QPushButton::clicked, this, [this] { onAdd(); });
    connect(m_pDelete, &QPushButton::clicked, this, [this] { onDelete(); });
    connect(m_pRename, &QPushButton::clicked, this, [this] { onRename(); });
    connect(m_pUp, &QPushButton::clicked, this, [this] { onMove(true); });
    connect(m_pDown, &QPushButton::clicked, this, [this] { onMove(false); });
    // clicked and activated are sent for the user's actions and not for setChecked or
    // setCurrentIndex, so initDialog can fill these controls without setting any changed flag.
    connect(m_pRequired, &QCheckBox::clicked, this, [this] { onRequired(); });
    connect(m_pUnique, &QCheckBox::clicked, this, [this] { onUnique(); });
    connect(m_pType, &QComboBox::activated, this, [this](int index) { onTypeChosen(index); });
    // The button states follow every change, as an idle update would.
    connect(m_pNewValue, &QLineEdit::textChanged, this, [this] { updateButtonStates(); });
    connect(m_pValues->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { updateButtonStates(); });
}

ValuesCollectionDlg::~ValuesCollectionDlg() = default;

void ValuesCollectionDlg::setValue(void* value)
{
    if (value == nullptr)
        return;
    m_Result = *static_cast<const dataengine::FieldChange*>(value);
    m_Field = m_Result;
    // This second copy stays untouched during the edit, so that getValue has something to compare
    // the working list with.
    m_GivenValues = m_Field.value_collection();
    m_Values = m_GivenValues;
}

void* ValuesCollectionDlg::getValue()
{
    // The flag comes from comparing the lists, not from counting edits. It is only set here and
    // not cleared, so a flag that came in with the given change stays.
    if (m_Values != m_GivenValues)
        m_Result.valueListChanged = true;
    // The working list has to join the field before assignField, or the result would carry the old
    // values. The returned pointer leads to a member, so it is good only while the dialog lives.
    m_Field.setValueCollection(m_Values);
    m_Result.assignField(m_Field);
    return &m_Result;
}

int ValuesCollectionDlg::exec()
{
    // The controls are filled anew for each run, as one dialog object can serve many of them.
    initDialog();
    return ZRCellDlg::exec();
}

void ValuesCollectionDlg::initDialog()
{
    m_pType->clear();
    const int allowed = dataengine::getAllowedValueTypes(dataengine::REP_COMBOBOX);
    // A type is offered when its flag is not 0 and lies in the allowed mask: a mask of 6 would let
    // 2 and 4 through, but not 1 or 8.
    for (const auto& [flag, name] : dataengine::getValueTypeNames())
        if (flag != 0 && (allowed & flag) != 0)
            m_pType->addItem(fromWide(name), flag);
    showTypeOf(m_Field.type());
    m_pRequired->setChecked((m_Field.style() & STYLE_REQUIRED) != 0);
    m_pUnique->setChecked((m_Field.style() & STYLE_UNIQUE) != 0);
    m_pNewValue->clear();
    fillValues(-1);
    m_pNewValue->setFocus();
}

void ValuesCollectionDlg::showTypeOf(int valueType)
{
    // findData gives -1 for a type that is not offered, and the box then shows no type.
    m_pType->setCurrentIndex(m_pType->findData(valueType));
}

void ValuesCollectionDlg::fillValues(int selectId)
{
    // Read before the reload, whose reset clears the selection. The selected row already reads the
    // changed list: once the second of three entries is deleted, row 1 gives the id of the former
    // third, and that entry becomes the selected one.
    const int keep = selectId >= 0 ? selectId : selectedId();
    m_pValuesModel->reload(m_Field.type());
    const int row = m_pValuesModel->rowOf(keep);
    if (row >= 0)
        m_pValues->setCurrentIndex(m_pValuesModel->index(row));
    updateButtonStates();
}

int ValuesCollectionDlg::selectedId() const
{
    const QModelIndexList selected = m_pValues->selectionModel()->selectedIndexes();
    // -1 stands for no selection; the handlers and the button states test for it with a comparison
    // against 0.
    return selected.isEmpty() ? -1 : selected.front().data(Qt::UserRole).toInt();
}

bool ValuesCollectionDlg::validateNewValue(const std::wstring& text)
{
    // Empty text is refused without a message; text that does not fit the current value type gets
    // one.
    if (text.empty())
        return false;
    if (dataengine::validateValue(text, m_Field.type(), nullptr, nullptr))
        return true;
    zrgui::showMessageBox(this, QMessageBox::Warning, productName(),
                          QStringLiteral("Value '%1' is not valid (check your current value type).").arg(fromWide(text)));
    return false;
}

void ValuesCollectionDlg::onAdd()
{
    const std::wstring text = m_pNewValue->text().toStdWString();
    if (!validateNewValue(text))
        return;
    // A repeated value is looked for only under the Unique style.
    if ((m_Field.style() & STYLE_UNIQUE) != 0 && m_Values.hasValue(text, m_Field.type())) {
        zrgui::showMessageBox(this, QMessageBox::Warning, productName(),
                              QStringLiteral("Value '%1' is already on the list of values. Adding it again would "
                                             "break uniquness rule.")
                                  .arg(fromWide(text)));
        return;
    }
    // If the list refuses the value, the text stays in the edit.
    if (!m_Values.addValue(text, m_Field.type()))
        return;
    fillValues(-1);
    m_pNewValue->clear();
    m_pNewValue->setFocus();
}

void ValuesCollectionDlg::onDelete()
{
    const int id = selectedId();
    if (id < 0)
        return;
    // Read before the removal, while the id still leads to an entry. The text then goes into the
    // edit, so Enter adds the value back.
    const QString text = fromWide(m_Values.getTextById(id, m_Field.type()));
    if (!m_Values.removeValue(id))
        return;
    fillValues(-1);
    m_pNewValue->setText(text);
    m_pNewValue->selectAll();
    m_pNewValue->setFocus();
}

void ValuesCollectionDlg::onRename()
{
    const std::wstring text = m_pNewValue->text().toStdWString();
    const int id = selectedId();
    if (!validateNewValue(text) || id < 0)
        return;
    const std::wstring old = m_Values.getTextById(id, m_Field.type());
    // An unchanged text ends here; further down, under Unique, the entry would be found as its own
    // duplicate.
    if (text == old)
        return;
    if (m_Values.hasValue(text, m_Field.type()) && (m_Field.style() & STYLE_UNIQUE) != 0) {
        showPlainMessage(this, QStringLiteral("Cannot rename value '%1' to '%2' because it would breake uniquness rule.")
                                   .arg(fromWide(old), fromWide(text)));
        return;
    }
    if (m_Values.renameValue(id, text, m_Field.type()))
        fillValues(id);
}

void ValuesCollectionDlg::onMove(bool up)
{
    const int id = selectedId();
    // The selection follows the id and not the row, so repeated clicks on Up carry the same entry
    // further.
    if (up ? m_Values.moveUp(id) : m_Values.moveDown(id))
        fillValues(id);
}

void ValuesCollectionDlg::onRequired()
{
    // Set on each click, even when a second click brings the first state back.
    m_Result.requiredChanged = true;
    m_Field.setStyle(m_pRequired->isChecked() ? m_Field.style() | STYLE_REQUIRED : m_Field.style() & ~STYLE_REQUIRED);
    updateButtonStates();
}

void ValuesCollectionDlg::onUnique()
{
    m_Result.uniqueChanged = true;
    // Taking the style off needs no check. Setting it needs a list without duplicates; otherwise
    // the style stays off and the box is unchecked again.
    if (!m_pUnique->isChecked()) {
        m_Field.setStyle(m_Field.style() & (~STYLE_UNIQUE));
    } else if (m_Values.isUnique()) {
        m_Field.setStyle(m_Field.style() | (STYLE_UNIQUE));
    } else {
        showPlainMessage(this, QStringLiteral("Cannot set unique style because there are duplicating values in the list."));
        m_pUnique->setChecked(false);
    }
    updateButtonStates();
}

void ValuesCollectionDlg::onTypeChosen(int index)
{
    if (index < 0)
        return;
    // The choice is kept in a local, because the box goes back to the old type until the user has
    // confirmed.
    const int chosen = m_pType->itemData(index).toInt();
    // A refused change shows the type that stays.
    showTypeOf(m_Field.type());
    // Different values may become equal in another type, so a list under the Unique style is not
    // converted at all.
    if ((m_Field.style() & STYLE_UNIQUE) != 0) {
        QMessageBox::critical(this, productName(), QStringLiteral("Cannot convert values due to uniquness rule."));
        return;
    }
    // The conversion runs on a copy, so an exception partway or an answer other than Yes leaves
    // the working list as it was.
    dataengine::ValueCollection converted = m_Values;
    try {
        converted.convertValues(m_Field.type(), chosen, m_Field.style());
    } catch (const zrcommon::ZRException& e) {
        // A value the new type cannot take (a float that is no number) refuses the change.
        zrgui::showMessageBox(this, QMessageBox::Critical, productName(), QString::fromStdWString(e.message));
        return;
    }
    if ((m_Field.style() & STYLE_REQUIRED) != 0 && converted.hasEmptyValue())
        QMessageBox::warning(this, productName(),
                             QStringLiteral("Convertion would produce empty values. This is now allowed by the "
                                            "'required' rule."));
    if (QMessageBox::warning(this, productName(),
                             QStringLiteral("All values will be converted to new type, Do you want to continue?"),
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) != QMessageBox::Yes)
        return;
    // List and type have to change together, and before fillValues: the model formats the entries
    // by m_Field's type, and new values shown under the old type would not match.
    m_Values = converted;
    m_Field.setType(chosen);
    m_Result.typeChanged = true;
    showTypeOf(chosen);
    fillValues(-1);
}

void ValuesCollectionDlg::updateButtonStates()
{
    // Two sources decide here: the dialog's present state, and the uniqueAllowed and
    // requiredAllowed limits that came with the given change.
    const int id = selectedId();
    const bool hasText = !m_pNewValue->text().isEmpty();
    const bool unique = (m_Field.style() & STYLE_UNIQUE) != 0;
    m_pDelete->setEnabled(id >= 0);
    m_pUp->setEnabled(id >= 0 && m_Values.canMoveUp(id));
    m_pDown->setEnabled(id >= 0 && m_Values.canMoveDown(id));
    m_pAdd->setEnabled(hasText);
    m_pRename->setEnabled(id >= 0 && hasText);
    // Locked only when Unique is set and uniqueAllowed is false. When Unique is set but allowed,
    // the box stays usable and onTypeChosen answers with a message.
    m_pType->setEnabled(m_Result.uniqueAllowed || !unique);
    // Greyed out while the list holds duplicates, which could not take the style.
    m_pUnique->setEnabled(m_Result.uniqueAllowed && m_Values.isUnique());
    m_pRequired->setEnabled(m_Result.requiredAllowed);
}

} // namespace edit_mode
