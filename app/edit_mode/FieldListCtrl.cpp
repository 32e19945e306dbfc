/*
 * Shows the properties of the selected fields and turns edits into a pending change for the design
 * splitter; nothing is stored here. showFields takes the selection with the current and the loaded
 * form, then fills the rows from a single field or from what several fields share, and disables
 * the rows that may not be edited. An edit enters through onValueChange, which records it in
 * m_Change and notifies the splitter. The message carries the grid itself as the source of the
 * change.
 */
#include "edit_mode/FieldListCtrl.h"

#include "common/ZRMutex.h"
#include "dataengine/Data.h"
#include "dataengine/FieldTypes.h"
#include "dataengine/UserDataSet.h"
#include "edit_mode/TrueFalseCellCombo.h"
#include "edit_mode/ValueListCell.h"
#include "platform/MessageWindow.h"
#include "platform/WindowMessages.h"
#include "platform/WindowMessaging.h"
#include "zrgui/listctrl/ZRCellCombo.h"
#include "zrgui/listctrl/ZRCellEdit.h"

#include <functional>

namespace edit_mode {

using namespace dataengine;

namespace {

constexpr int COLUMN_WIDTH = 90;

// The row of each style bit the grid shows, and the flag of the pending change that an edit of it sets.
struct StyleRow {
    int row;
    int bit;
    // A pointer to member, so one loop can set the right flag of the FieldChange it is applied to.
    bool FieldChange::*changed;
};
// The constructor, clearValues, showCommonProperties and onValueChange walk this table;
// showSingleField sets these rows one by one, so a new entry needs a line there too.
constexpr StyleRow STYLE_ROWS[] = {
    {FieldListCtrl::ROW_DESCRIPTION, STYLE_DESCRIPTION, &FieldChange::descriptionChanged},
    {FieldListCtrl::ROW_REQUIRED, STYLE_REQUIRED, &FieldChange::requiredChanged},
    {FieldListCtrl::ROW_UNIQUE, STYLE_UNIQUE, &FieldChange::uniqueChanged},
    {FieldListCtrl::ROW_MULTILINE, STYLE_MULTILINE, &FieldChange::multilineChanged},
    {FieldListCtrl::ROW_INITIALIZE, STYLE_INITIALIZE, &FieldChange::initializeChanged},
};

int bitValue(const Field& field, int bit)
{
    return (field.style() & bit) != 0 ? 1 : 0;
}

bool initializable(int valueType)
{
    return valueType == TYPE_INTEGER || valueType == TYPE_DATE || valueType == TYPE_DATETIME;
}

} // namespace

FieldListCtrl::FieldListCtrl(Data& data, QWidget* parent) : ZRListCtrl(parent), m_Data(data), m_ValuesDlg(this)
{
    insertColumn(0, QStringLiteral("Name"), COLUMN_WIDTH);
    insertColumn(1, QStringLiteral("Value"), COLUMN_WIDTH);
    const struct {
        int row;
        const char* name;
    } rows[] = {{ROW_NAME, "Name"},
                {ROW_FIELD_TYPE, "Field type"},
                {ROW_VALUE_TYPE, "Value type"},
                {ROW_TAB_ORDER, "Tab order"},
                {ROW_DESCRIPTION, "Description"},
                {ROW_REQUIRED, "Required"},
                {ROW_UNIQUE, "Unique"},
                {ROW_VALUES, "Values"},
                {ROW_MULTILINE, "Multiline"},
                {ROW_INITIALIZE, "Initialize"},
                {ROW_ALIGN, "Align"}};
    for (const auto& row : rows)
        addValue(QString::fromLatin1(row.name), row.row, 0);
    addCellHandler(ROW_NAME, 1, new zrlistctrl::ZRCellEdit);
    auto* representations = new zrlistctrl::ZRCellCombo;
    for (const auto& [code, name] : getRepresentationNames())
        representations->addComboValue(code, QString::fromStdWString(name));
    addCellHandler(ROW_FIELD_TYPE, 1, representations);
    addCellHandler(ROW_VALUE_TYPE, 1, new zrlistctrl::ZRCellCombo);
    addCellHandler(ROW_TAB_ORDER, 1, new zrlistctrl::ZRCellEdit);
    for (const StyleRow& style : STYLE_ROWS)
        addCellHandler(style.row, 1, new TrueFalseCellCombo);
    auto* values = new ValueListCell(true);
    values->SetCellDlg(&m_ValuesDlg);
    addCellHandler(ROW_VALUES, 1, values);
    auto* alignments = new zrlistctrl::ZRCellCombo;
    for (const auto& [code, name] : getAlignmentNames())
        alignments->addComboValue(code, QString::fromStdWString(name));
    addCellHandler(ROW_ALIGN, 1, alignments);
    m_Change.clearFlags();
    enableAll(false);
}

FieldListCtrl::~FieldListCtrl() = default;

void FieldListCtrl::enableRow(int row, bool enabled)
{
    enable(row, 0, enabled);
    enable(row, 1, enabled);
}

void FieldListCtrl::fillValueTypeChoices(int representation)
{
    auto* cell = static_cast<zrlistctrl::ZRCellCombo*>(getCellHandler(ROW_VALUE_TYPE, 1));
    cell->clearAllComboValues();
    // The allowed types come as a bit mask: with a mask of 6, flags 2 and 4 are offered and flag 1
    // is left out. A type with flag 0 is never offered.
    const int allowed = getAllowedValueTypes(representation);
    for (const auto& [flag, name] : getValueTypeNames())
        if (flag != 0 && (allowed & flag) != 0)
            cell->addComboValue(flag, QString::fromStdWString(name));
}

void FieldListCtrl::clearValues()
{
    setValue(QString(), ROW_NAME, 1);
    setValue(QString(), ROW_TAB_ORDER, 1);
    for (int row : {ROW_FIELD_TYPE, ROW_VALUE_TYPE, ROW_ALIGN})
        setValue(-1, row, 1);
    for (const StyleRow& style : STYLE_ROWS)
        setValue(-1, style.row, 1);
    setValue(static_cast<const void*>(nullptr), ROW_VALUES, 1);
}

int FieldListCtrl::countFormItems() const
{
    ZRMutexLocker locker(m_Data.getMutex());
    locker.lock();
    return m_Data.getSerializator().getUserDataSet().countByDefinition(m_CurrentForm.defid);
}

void FieldListCtrl::showFields(const std::vector<Field>& selection, const Entity& currentForm,
                               const Entity& loadedForm)
{
    m_Selection = selection;
    m_CurrentForm = currentForm;
    m_LoadedForm = loadedForm;
    // Cleared before the rows are filled, so that flags of an earlier selection do not mix with
    // edits of this one.
    m_Change.clearFlags();
    // The grid is filled anew for the fields now selected: no row stays highlighted from the last edit.
    clearSelection();
    if (m_Selection.size() == 1) {
        showSingleField(m_Selection.front());
    } else if (!m_Selection.empty()) {
        enableAll(true);
        clearValues();
        // Required, unique and values are not edited for several fields at once; clearValues has
        // left them blank.
        for (int row : {ROW_REQUIRED, ROW_UNIQUE, ROW_VALUES})
            enableRow(row, false);
        showCommonProperties();
    } else {
        clearValues();
        enableAll(false);
    }
    // Comes last because enableAll(true) in the branches above opens these rows too; both are for
    // reading only.
    enableRow(ROW_FIELD_TYPE, false);
    enableRow(ROW_TAB_ORDER, false);
    viewport()->update();
}

void FieldListCtrl::showSingleField(const Field& field)
{
    enableAll(true);
    // m_Change must hold the field before the values cell is given its address further down.
    m_Change.assignField(field);
    fillValueTypeChoices(field.rep());
    const bool comboBox = field.rep() == REP_COMBOBOX;
    const bool label = field.rep() == REP_LABEL;
    setValue(QString::fromStdWString(field.name()), ROW_NAME, 1);
    setValue(field.rep(), ROW_FIELD_TYPE, 1);
    setValue(field.type(), ROW_VALUE_TYPE, 1);
    setValue(field.alignment(), ROW_ALIGN, 1);
    if (comboBox)
        enableRow(ROW_VALUE_TYPE, false);
    // Tab order counts from 0 in the field and from 1 on screen: 0 shows as 1, and a negative
    // order shows as blank.
    setValue(field.taborder() >= 0 ? QString::number(field.taborder() + 1) : QString(), ROW_TAB_ORDER, 1);
    setValue(bitValue(field, STYLE_DESCRIPTION), ROW_DESCRIPTION, 1);
    if (label) {
        enableRow(ROW_DESCRIPTION, false);
        enableRow(ROW_ALIGN, false);
    }
    // A form with defid -1 is taken to have no items, without asking the engine.
    const int itemCount = m_CurrentForm.defid == -1 ? 0 : countFormItems();
    showRequired(field, itemCount);
    showUnique(field, itemCount);
    setValue(bitValue(field, STYLE_MULTILINE), ROW_MULTILINE, 1);
    enableRow(ROW_MULTILINE, field.rep() == REP_EDITBOX);
    if (comboBox) {
        setValue(static_cast<const void*>(&m_Change), ROW_VALUES, 1);
    } else {
        setValue(static_cast<const void*>(nullptr), ROW_VALUES, 1);
        enableRow(ROW_VALUES, false);
    }
    setValue(bitValue(field, STYLE_INITIALIZE), ROW_INITIALIZE, 1);
    enableRow(ROW_INITIALIZE, initializable(field.type()));
}

// Decides whether Required may be turned on, given the stored items. With 5 items and maxorderid
// 7, a field with orderid 3 may become required only if no item leaves it empty; a field with
// orderid 7 may not, whatever the items hold. With no items, or a form with defid -1, it may. A
// field already required skips the test, so the style can be taken off.
void FieldListCtrl::showRequired(const Field& field, int itemCount)
{
    setValue(bitValue(field, STYLE_REQUIRED), ROW_REQUIRED, 1);
    if ((field.style() & STYLE_REQUIRED) == 0) {
        bool mayBeRequired = false;
        if (m_CurrentForm.defid == -1 || itemCount == 0)
            mayBeRequired = true;
        else if (field.orderid() < m_LoadedForm.maxorderid)
            mayBeRequired = m_Data.countItemsWithEmptyField(m_CurrentForm.defid, field.orderid()) == 0;
        m_Change.requiredAllowed = mayBeRequired;
        enableRow(ROW_REQUIRED, mayBeRequired);
    }
    // Runs after the test, so a combo box's row is closed even when the test allowed it;
    // requiredAllowed keeps the result.
    if (field.rep() == REP_COMBOBOX)
        enableRow(ROW_REQUIRED, false);
}

void FieldListCtrl::showUnique(const Field& field, int itemCount)
{
    setValue(bitValue(field, STYLE_UNIQUE), ROW_UNIQUE, 1);
    // With 5 items and maxorderid 7, orderid 3 gives false and orderid 7 gives true; without items
    // the answer is true. Unlike for Required, the stored values are not examined.
    if ((field.style() & STYLE_UNIQUE) == 0)
        m_Change.uniqueAllowed = !(itemCount != 0 && field.orderid() < m_LoadedForm.maxorderid);
    enableRow(ROW_UNIQUE, m_Change.uniqueAllowed && field.rep() != REP_COMBOBOX);
}

void FieldListCtrl::showCommonProperties()
{
    const Field& first = m_Selection.front();
    // A property is shown when every selected field has the value of the first one.
    const auto agreed = [this, &first](const std::function<bool(const Field&, const Field&)>& same) {
        for (const Field& field : m_Selection)
            if (!same(field, first))
                return false;
        return true;
    };
    bool anyLabel = false;
    // One label among the fields is enough to close the alignment for all of them.
    for (const Field& field : m_Selection)
        anyLabel = anyLabel || field.rep() == REP_LABEL;
    if (anyLabel)
        enableRow(ROW_ALIGN, false);
    // If two fields have the bit and a third does not, they disagree and the row keeps the -1 that
    // clearValues set.
    for (const StyleRow& style : STYLE_ROWS) {
        if (style.bit == STYLE_REQUIRED || style.bit == STYLE_UNIQUE)
            continue;
        const int bit = style.bit;
        if (agreed([bit](const Field& a, const Field& b) { return bitValue(a, bit) == bitValue(b, bit); }))
            setValue(bitValue(first, bit), style.row, 1);
    }
    // The value type is offered only for fields of one representation whose grid row edits it.
    const bool oneRepresentation = agreed([](const Field& a, const Field& b) { return a.rep() == b.rep(); });
    if (oneRepresentation && first.rep() != REP_COMBOBOX)
        fillValueTypeChoices(first.rep());
    else
        enableRow(ROW_VALUE_TYPE, false);
    if (agreed([](const Field& a, const Field& b) { return a.type() == b.type(); }))
        setValue(first.type(), ROW_VALUE_TYPE, 1);
    if (oneRepresentation)
        setValue(first.rep(), ROW_FIELD_TYPE, 1);
    if (agreed([](const Field& a, const Field& b) { return a.name() == b.name(); }))
        setValue(QString::fromStdWString(first.name()), ROW_NAME, 1);
    if (!anyLabel && agreed([](const Field& a, const Field& b) { return a.alignment() == b.alignment(); }))
        setValue(first.alignment(), ROW_ALIGN, 1);
}

void FieldListCtrl::onValueChange(const QString& text, int row, int column)
{
    ZRListCtrl::onValueChange(text, row, column);
    if (column == 1) {
        // For several fields the edit goes into a blank Field, so only its flagged property has a
        // meaning.
        Field field = m_Selection.size() == 1 ? m_Selection.front() : Field();
        // Read after the base class has handled the edit; -1 stands for no choice.
        const int chosen = getValueInt(row, column);
        bool* flag = nullptr;
        switch (row) {
        case ROW_NAME:
            if (!text.isEmpty()) {
                field.setName(text.toStdWString());
                flag = &m_Change.nameChanged;
            }
            break;
        case ROW_VALUE_TYPE:
            if (chosen != -1) {
                field.setType(chosen);
                flag = &m_Change.typeChanged;
            }
            break;
        case ROW_ALIGN:
            field.setAlignment(chosen);
            flag = &m_Change.alignmentChanged;
            break;
        case ROW_VALUES:
            // The values cell works on a whole change, so its result replaces m_Change and the
            // flag step below is skipped.
            m_Change = static_cast<const ValueListCell*>(getCellHandler(ROW_VALUES, 1))->getChange();
            break;
        default:
            for (const StyleRow& style : STYLE_ROWS) {
                if (style.row != row)
                    continue;
                // Both 0 and -1 clear the bit, and the other style bits are kept.
                field.setStyle(chosen > 0 ? field.style() | style.bit : field.style() & ~style.bit);
                flag = &(m_Change.*style.changed);
            }
            break;
        }
        if (flag != nullptr) {
            m_Change.assignField(field);
            *flag = true;
        }
    }
    // Sent also for an edit that set no flag or was made outside the value column.
    notifySplitter();
}

void FieldListCtrl::notifySplitter()
{
    // The design splitter is the first message window above the field view.
    QWidget* view = parentWidget();
    // Starts at the grandparent, so the field view itself is not considered; without a message
    // window above it, nothing is sent.
    for (QWidget* ancestor = view != nullptr ? view->parentWidget() : nullptr; ancestor != nullptr;
         ancestor = ancestor->parentWidget()) {
        if (auto* window = dynamic_cast<zrplatform::MessageWindow*>(ancestor)) {
            // The pointer is converted to FieldChangeSource before it becomes a number, since a
            // base class pointer can differ from this; the receiver must cast back to that same
            // type.
            zrplatform::sendMessage(window->handle(), zrplatform::WM_APP_FIELD_PROPERTIES_CHANGED,
                                    reinterpret_cast<zrplatform::WPARAM>(
                                        static_cast<const dataview::FieldChangeSource*>(this)),
                                    0);
            return;
        }
    }
}

} // namespace edit_mode
