#pragma once
// The per-user settings of the program. The application owns one record for the whole process; readers read it
// through getSettings, writers change a copy and hand it to the application's apply operation.
#include <deque>
#include <string>

#include "dataengine/Color.h"

class TiXmlElement;

namespace dataengine {

struct AppSettings {
    AppSettings();

    // Equal when every setting but database_folder_path, database_paths and decrypt_files_automatically is;
    // the settings dialog asks it whether anything was changed.
    bool operator==(const AppSettings& other) const;

    std::deque<std::wstring>& getDatabasePaths() { return database_paths; }

    // Appends the settings file's 22 elements, in the file's order, to the parent.
    void toXML(TiXmlElement& parent) const;
    // Reads the keys present among the element's children; a missing key leaves its member as it is.
    void fromXML(const TiXmlElement& element);

    // Writes the settings file (beside it first, then renamed over it) and brings the autostart entry in line.
    bool save(const std::wstring& path) const;
    // Reads the settings file; on a failure nothing is taken from it. True when the file and the autostart
    // entry were both handled.
    bool load(const std::wstring& path);
    // The autostart entry exists exactly while run_with_windows is on.
    bool updateRunAtStartup() const;

    // The path moves to the front, held once; the oldest entry drops when 10 are held already.
    void addRecentDatabase(const std::wstring& path);
    // Removes the first entry equal to the path (case-sensitive).
    void removeRecentDatabase(const std::wstring& path);

    bool hide_in_tray = true;
    bool run_with_windows = false;
    bool run_minimized = false;
    std::wstring database_folder_path;
    std::deque<std::wstring> database_paths; // newest first
    bool ask_before_exit = true;
    bool make_backup_copies_of_db = false;
    bool reset_search_from_when_cats_changed = true;
    bool set_all_cats_when_search_form_reset = true;
    bool use_colors_for_cats_tree = true;
    bool always_show_items_without_cats = false;
    bool enforce_category_assignment = true;
    bool auto_search = true;
    bool init_date_fields = true;
    bool init_integer_fields = true;
    Color forms_color;
    Color lists_color;
    // The two tree colours are not stored: every start begins with these.
    Color filter_mode_color{zrplatform::RGB(236, 252, 228)};
    Color assign_mode_color{zrplatform::RGB(252, 234, 228)};
    bool database_conversion_warning = false;
    bool autosave = true;
    std::wstring last_csv_export_path;
    std::wstring last_files_export_path;
    bool decrypt_files_automatically = true;
    // The attachment password a database gets when it has none of its own; never in the settings file.
    // Databases carry the value in their properties once saved, so changing it never locks out stored files.
    std::wstring default_files_password;

    static constexpr size_t MAX_RECENT_DATABASES = 10;
};

} // namespace dataengine
