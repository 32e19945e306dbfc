/*
 * Hands CheckBoxPage a table of two groups with nine boxes and adds no behaviour of its own.
 */
#include "shell/settings/PreviewPage.h"

namespace settings {

using dataengine::AppSettings;

// A further option needs only a row here: id, text and a bool member of AppSettings. Ids must be
// unique within this page only, as checkBox searches one page: 1012 and 1061 also stand on the
// General page for other flags. Of two equal ids here, it would find just the first.
PreviewPage::PreviewPage()
    : CheckBoxPage(QStringLiteral("Preview"),
                   {{"Searching and Filtering",
                     {{1057, "Reset the search form when changing categories",
                       &AppSettings::reset_search_from_when_cats_changed},
                      {1058, "Turn on all categories when resetting the search form",
                       &AppSettings::set_all_cats_when_search_form_reset},
                      {1059, "Use colors to distinguish tree modes", &AppSettings::use_colors_for_cats_tree},
                      {1012, "Always show items without categories", &AppSettings::always_show_items_without_cats},
                      {1061, "Automatic search", &AppSettings::auto_search}}},
                    {"Editing",
                     {{1060, "Enforce category assignment", &AppSettings::enforce_category_assignment},
                      {1068, "Initialize date and date/time fields", &AppSettings::init_date_fields},
                      {1079, "Initialize integer fields", &AppSettings::init_integer_fields},
                      {1084, "Decrypt files when a form opens", &AppSettings::decrypt_files_automatically}}}})
{
}

} // namespace settings
