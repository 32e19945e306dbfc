/*
 * Moves the date/time, decimal point and reminder settings between the controls and the properties
 * copy held by the sheet. initControls builds the widgets and must run before load, which fills
 * them from the copy; save writes them back. The two system check boxes write to the copy at once
 * and refill their group from it, while a chosen format, decimal character or reminder time waits
 * in its control until save. Setting a check box or the format list from code does not emit the
 * signals connected here, so such code refreshes the dependent controls itself.
 */
#include "shell/properties/DataPage.h"

#include "common/DateTimeMasks.h"
#include "common/SystemDateFormats.h"
#include "common/SystemTimes.h"
#include "common/UTF8Conversion.h"
#include "common/ZRAppUtils.h"
#include "common/ZRException.h"
#include "common/ZRLog.h"
#include "common/ZRLogCategories.h"
#include "dataengine/ProgramHelpers.h"
#include "dataengine/Properties.h"
#include "shell/properties/PropertiesDlg.h"
#include "shell/properties/PropertiesMessage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>

namespace properties {

DataPage::DataPage() : PropertiesPage(QStringLiteral("Data")) {}

PropertiesDlg& DataPage::sheet() const
{
    PropertiesDlg* dlg = getPropertiesDlg();
    if (dlg == nullptr)
        throw zrcommon::ZRException(L"Data page of properties dialog, getting parent handle failed.");
    return *dlg;
}

void DataPage::initControls()
{
    auto* dateTime = new QGroupBox(QStringLiteral("Date/time"), this);
    m_pSystemDateTime = new QCheckBox(QStringLiteral("Use system settings"), dateTime);
    m_pFormat = new DateTimeMaskCombo(dateTime);
    m_pSample = new QLineEdit(dateTime);
    m_pSample->setReadOnly(true);
    auto* dateTimeGrid = new QGridLayout(dateTime);
    dateTimeGrid->addWidget(m_pSystemDateTime, 0, 0, 1, 2);
    dateTimeGrid->addWidget(new QLabel(QStringLiteral("Format:"), dateTime), 1, 0);
    dateTimeGrid->addWidget(m_pFormat, 1, 1);
    dateTimeGrid->addWidget(m_pSample, 2, 1);

    auto* numbers = new QGroupBox(QStringLiteral("Numbers"), this);
    m_pSystemDecimalPoint = new QCheckBox(QStringLiteral("Use system settings"), numbers);
    m_pDecimalPoint = new QComboBox(numbers);
    auto* numbersGrid = new QGridLayout(numbers);
    numbersGrid->addWidget(m_pSystemDecimalPoint, 0, 0, 1, 2);
    numbersGrid->addWidget(new QLabel(QStringLiteral("Decimal point:"), numbers), 1, 0);
    numbersGrid->addWidget(m_pDecimalPoint, 1, 1);

    auto* alarms = new QGroupBox(QStringLiteral("Alarms"), this);
    m_pReminder = new QSlider(Qt::Horizontal, alarms);
    m_pReminder->setTickPosition(QSlider::TicksBelow);
    m_pReminderMinutes = new QLineEdit(alarms);
    m_pReminderMinutes->setReadOnly(true);
    m_pReminderMinutes->setFixedWidth(40);
    auto* alarmsRow = new QHBoxLayout(alarms);
    alarmsRow->addWidget(new QLabel(QStringLiteral("Reminder time:"), alarms));
    alarmsRow->addWidget(m_pReminder, 1);
    alarmsRow->addWidget(m_pReminderMinutes);
    alarmsRow->addWidget(new QLabel(QStringLiteral("minute(s)"), alarms));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dateTime);
    layout->addWidget(numbers);
    layout->addWidget(alarms);
    layout->addStretch(1);

    // These pairs are offered while the system formats are off; fillDateTimePart puts a single
    // system pair in their place when they are on.
    m_Masks = {{L"Y-M-D", L"H:i"}, {L"Y-m-d", L"H:i"}, {L"D-M-Y", L"H:i"}, {L"d-m-Y", L"H:i"}};
    m_pDecimalPoint->clear();
    m_pDecimalPoint->addItems({QStringLiteral("."), QStringLiteral(",")});
    // The slider clamps its value to this range, so a stored period of 90 appears as 60.
    m_pReminder->setRange(1, 60);
    m_pReminder->setTickInterval(5);
    m_pReminder->setPageStep(5);

    connect(m_pSystemDateTime, &QCheckBox::clicked, this, &DataPage::onUseSystemDateTime);
    connect(m_pFormat, &QComboBox::activated, this, &DataPage::updateDateTimeSample);
    connect(m_pSystemDecimalPoint, &QCheckBox::clicked, this, &DataPage::onUseSystemDecimalPoint);
    connect(m_pReminder, &QSlider::valueChanged, this, &DataPage::onReminderScroll);
}

void DataPage::load()
{
    dataengine::Properties& copy = sheet().getPropertiesCopy();
    fillDateTimePart(copy);
    fillDecimalPointPart(copy);
    m_pReminder->setValue(copy.alarm_postpone_period);
    // setValue emits valueChanged only when the value changes. A fresh slider already stands at 1
    // after setRange, so a stored period of 1 would leave the minutes field empty without this
    // call.
    onReminderScroll();
}

// Fills the copy from top to bottom, so a refusal over the decimal point comes after the date/time
// settings have been written to it. With silent set, both the message and the refusal are dropped,
// and an empty decimal point is stored as a null character.
bool DataPage::save(bool silent)
{
    dataengine::Properties& copy = sheet().getPropertiesCopy();
    copy.setUseSystemDateTimeFormat(m_pSystemDateTime->isChecked());
    // Masks that are none of the listed ones (no selection) stay as they are.
    if (!copy.use_system_datetime_format && m_pFormat->currentIndex() >= 0) {
        copy.date_mask = m_pFormat->getDateMask();
        copy.time_mask = m_pFormat->getTimeMask();
    }
    // With the system option on, the stored decimal_point is left alone and is there again when
    // the option goes off.
    copy.use_system_dec_point = m_pSystemDecimalPoint->isChecked();
    if (!copy.use_system_dec_point) {
        const QString text = m_pDecimalPoint->currentText();
        if (text.isEmpty() && !silent) {
            showPropertiesMessage(this, QMessageBox::Warning, QStringLiteral("Enter decimal point character."));
            m_pDecimalPoint->setFocus();
            return false;
        }
        copy.decimal_point = text.isEmpty() ? L'\0' : static_cast<wchar_t>(text.at(0).unicode());
    }
    copy.setAlarmPostponePeriod(m_pReminder->value());
    return true;
}

void DataPage::refuseSystemDateTime(dataengine::Properties& properties)
{
    showPropertiesMessage(this, QMessageBox::NoIcon,
                          QStringLiteral("Fernwick cannot recognize current system date/time settings."));
    // setChecked emits toggled but not clicked, so onUseSystemDateTime is not entered again from
    // here.
    m_pSystemDateTime->setChecked(false);
    ZRLogPrint(zrcommon::LOG_WARNING, "Unsupported system date/time format (%s %s). Switching to internal date/time format.",
               zrcommon::toUTF8(zrcommon::getSystemDateFormat(true)).c_str(),
               zrcommon::toUTF8(zrcommon::getSystemTimeFormat()).c_str());
    properties.setUseSystemDateTimeFormat(false);
}

// Brings the whole date/time group in line with the properties. With the system formats on, the
// list holds the one system pair and is disabled; otherwise it offers m_Masks and selects the
// stored pair, or nothing if that pair is not listed.
void DataPage::fillDateTimePart(dataengine::Properties& properties)
{
    std::wstring dateMask;
    std::wstring timeMask;
    // The system's formats may have changed since the database was loaded.
    if (properties.use_system_datetime_format && !dataengine::getSystemDateTimeMasks(&dateMask, &timeMask))
        refuseSystemDateTime(properties);
    // The option is read again here because a refusal above has turned it off, and the branch
    // below must then use the stored masks, not the system pair.
    m_pSystemDateTime->setChecked(properties.use_system_datetime_format);
    if (properties.use_system_datetime_format) {
        m_pFormat->setMasks({{dateMask, timeMask}});
        m_pFormat->setCurrentIndex(0);
        m_pFormat->setEnabled(false);
    } else {
        m_pFormat->setEnabled(true);
        m_pFormat->setMasks(m_Masks);
        m_pFormat->selectMasks(properties.getDateMask(), properties.getTimeMask());
    }
    updateDateTimeSample();
}

void DataPage::updateDateTimeSample()
{
    const SYSTEMTIME now = zrcommon::getCurrentTime();
    // The option is taken from the copy, not from the check box, so a caller has to update the
    // copy before asking for a new sample.
    const dataengine::Properties& copy = sheet().getPropertiesCopy();
    std::wstring sample;
    if (copy.use_system_datetime_format) {
        sample = zrcommon::formatSystemDate(now, false) + L" " + zrcommon::formatSystemTime(now);
    } else {
        // Unlisted masks are kept, so the sample shows them.
        const bool listed = m_pFormat->currentIndex() >= 0;
        sample = zrcommon::formatDateTime(listed ? m_pFormat->getDateMask() : copy.date_mask, now) + L" " +
                 zrcommon::formatDateTime(listed ? m_pFormat->getTimeMask() : copy.time_mask, now);
    }
    m_pSample->setText(QString::fromStdWString(sample));
}

void DataPage::onUseSystemDateTime()
{
    dataengine::Properties& copy = sheet().getPropertiesCopy();
    bool use = m_pSystemDateTime->isChecked();
    // Null pointers are passed because only the yes or no matters here; fillDateTimePart fetches
    // the masks themselves.
    if (use && !dataengine::getSystemDateTimeMasks(nullptr, nullptr)) {
        refuseSystemDateTime(copy);
        use = false;
    }
    copy.setUseSystemDateTimeFormat(use);
    fillDateTimePart(copy);
}

// Shows the system's separator in a disabled list, or the stored character in an enabled one.
void DataPage::fillDecimalPointPart(const dataengine::Properties& properties)
{
    m_pSystemDecimalPoint->setChecked(properties.use_system_dec_point);
    m_pDecimalPoint->setEnabled(!properties.use_system_dec_point);
    const wchar_t character =
        properties.use_system_dec_point ? zrcommon::ZRAppUtils::getDecimalSeparator() : properties.decimal_point;
    // The entries are one character long, so the prefix match is an exact one: a comma gives index
    // 1. A character that is not listed gives -1, and the selection stays as it was.
    const int index = m_pDecimalPoint->findText(QString(QChar(static_cast<char16_t>(character))), Qt::MatchStartsWith);
    if (index >= 0)
        m_pDecimalPoint->setCurrentIndex(index);
}

void DataPage::onUseSystemDecimalPoint()
{
    dataengine::Properties& copy = sheet().getPropertiesCopy();
    // Has to precede the refill, which takes the option from the copy.
    copy.use_system_dec_point = m_pSystemDecimalPoint->isChecked();
    fillDecimalPointPart(copy);
}

void DataPage::onReminderScroll()
{
    m_pReminderMinutes->setText(QString::number(m_pReminder->value()));
}

} // namespace properties
