#include "shell/RegionalSettings.h"

#include <QMessageBox>

#include "common/SystemDateFormats.h"
#include "common/UTF8Conversion.h"
#include "common/ZRLog.h"
#include "common/ZRLogCategories.h"
#include "dataengine/Data.h"
#include "dataengine/ProductNames.h"
#include "dataengine/ProgramHelpers.h"

void RegionalSettings::onChanged(dataengine::Data& data, QWidget* parent)
{
    dataengine::Properties properties = *data.getProperties();
    if (!properties.use_system_datetime_format)
        return;
    if (dataengine::getSystemDateTimeMasks(nullptr, nullptr)) {
        // Setting it again reads the new masks.
        properties.setUseSystemDateTimeFormat(true);
        data.setProperties(properties);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdWString(dataengine::getProductName()),
                    QStringLiteral("Fernwick cannot recognize current system date/time settings."), QMessageBox::Ok,
                    parent);
    box.exec();
    properties.use_system_datetime_format = false;
    data.setProperties(properties);
    ZRLogPrint(zrcommon::LOG_WARNING, "Unsupported system date/time format (%s %s). Switching to internal date/time format.",
               zrcommon::toUTF8(zrcommon::getSystemDateFormat(true)).c_str(),
               zrcommon::toUTF8(zrcommon::getSystemTimeFormat()).c_str());
}
