#include "shell/settings/GeneralPage.h"

namespace settings {

using dataengine::AppSettings;

GeneralPage::GeneralPage()
    : CheckBoxPage(QStringLiteral("General"),
                   {{"Startup and Shutdown",
                     {// The same setting as the Windows "Run" entry: here it writes the autostart entry.
                      {1012, "Start at login", &AppSettings::run_with_windows},
                      {1029, "Tray icon", &AppSettings::hide_in_tray},
                      {1027, "Start minimized", &AppSettings::run_minimized},
                      {1055, "Ask before exit", &AppSettings::ask_before_exit}}},
                    {"Loading/Saving",
                     {{1080, "Autosave", &AppSettings::autosave},
                      {1061, "Prompt before database conversion", &AppSettings::database_conversion_warning}}}})
{
}

} // namespace settings
