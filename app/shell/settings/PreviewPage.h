#pragma once
// Searching, filtering and editing settings.
#include "shell/settings/CheckBoxPage.h"

namespace settings {

class PreviewPage : public CheckBoxPage {
    Q_OBJECT
public:
    PreviewPage();
};

} // namespace settings
