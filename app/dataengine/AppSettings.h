#pragma once
#include <string>

namespace dataengine {

// The application settings the data engine reads. The application owns the record and keeps it for the
// whole process; the comments name the keys of the settings file.
struct AppSettings {
    AppSettings();

    unsigned char autosave = 0;                  // "autosave", 1 = on
    bool always_show_items_without_cats = false; // "always_show_items_without_cats"
    bool make_backup_copies_of_db = false;       // "make_backup_copies_of_db"
    bool init_date_fields = false;               // "init_date_fields"
    bool init_integer_fields = false;            // "init_integer_fields"
    // "default_files_password": the attachment password a database gets when it has none of its own.
    // Databases carry the value in their properties once saved, so changing it never locks out stored files.
    std::wstring default_files_password;
};

} // namespace dataengine
