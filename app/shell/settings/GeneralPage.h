#pragma once
// Start-up, shutdown, loading and saving settings.
#include "shell/settings/CheckBoxPage.h"

namespace settings {

class GeneralPage : public CheckBoxPage {
    Q_OBJECT
public:
    GeneralPage();
};

} // namespace settings
