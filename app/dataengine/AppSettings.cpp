/*
 * Holds the settings record and moves it between memory, the settings file and the autostart
 * entry. save builds the XML with toXML and replaces the file; load parses it and hands the root
 * to fromXML, which overwrites just the values it finds, so defaults survive for the rest. Both
 * also bring the autostart entry in line with run_with_windows. The recent database list is kept
 * newest first by addRecentDatabase, and its order in the file is the order in memory.
 */
#include "dataengine/AppSettings.h"

#include "common/UTF8Conversion.h"
#include "common/ZRAppUtils.h"
#include "common/ZRLog.h"
#include "common/ZRLogCategories.h"
#include "common/ZRNumbers.h"
#include "dataengine/ProductNames.h"
#include "platform/AutostartEntry.h"
#include "platform/PosixFiles.h"
#include "platform/Text.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace dataengine {

using zrcommon::LOG_ERROR;

namespace {

// The default attachment password: each character of this text XOR-ed with its position.
std::wstring builtDefaultFilesPassword()
{
    std::wstring text = L"Fernwick_Attached#";
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<wchar_t>(text[i] ^ static_cast<wchar_t>(i));
    return text;
}

void addText(TiXmlElement& parent, const char* name, const std::wstring& text)
{
    // InsertEndChild stores a copy, so the child must have its text before it is added to the
    // parent.
    TiXmlElement child(name);
    child.InsertEndChild(TiXmlText(zrcommon::toUTF8(text)));
    parent.InsertEndChild(child);
}

void addFlag(TiXmlElement& parent, const char* name, bool flag) { addText(parent, name, flag ? L"1" : L"0"); }

std::wstring textOf(const TiXmlElement& element) { return zrcommon::fromUTF8(element.GetText()); }

void readText(const TiXmlElement& parent, const char* name, std::wstring& text)
{
    // An element that is present but empty still replaces the text, unlike a missing one.
    if (const TiXmlElement* child = parent.FirstChildElement(name))
        text = textOf(*child);
}

// Only a run of decimal digits counts; anything else leaves the flag as it is.
void readFlag(const TiXmlElement& parent, const char* name, bool& flag)
{
    const TiXmlElement* child = parent.FirstChildElement(name);
    if (!child)
        return;
    const std::wstring text = textOf(*child);
    // Any digit other than 0 turns the flag on: 1, 2 and 007 mean on, 0 and 00 mean off. Looking
    // at digits instead of converting them means that a long number cannot overflow.
    if (zrcommon::ZRNumbers::isInt(text, false))
        flag = text.find_first_not_of(L'0') != std::wstring::npos;
}

void readColor(const TiXmlElement& parent, const char* name, Color& color)
{
    if (const TiXmlElement* child = parent.FirstChildElement(name))
        color.fromXML(child);
}

struct FileCloser {
    // unique_ptr calls this only for a non-null pointer, so a file that failed to open is never
    // passed to fclose.
    void operator()(FILE* file) const { std::fclose(file); }
};

} // namespace

AppSettings::AppSettings() : default_files_password(builtDefaultFilesPassword()) {}

// A setting left out of this comparison can change without the two records counting as different,
// so a new setting normally belongs here as well as in toXML and fromXML. The two tree colours are
// compared although they are not written to the file.
bool AppSettings::operator==(const AppSettings& other) const
{
    return hide_in_tray == other.hide_in_tray && run_with_windows == other.run_with_windows &&
           run_minimized == other.run_minimized && ask_before_exit == other.ask_before_exit &&
           make_backup_copies_of_db == other.make_backup_copies_of_db &&
           reset_search_from_when_cats_changed == other.reset_search_from_when_cats_changed &&
           set_all_cats_when_search_form_reset == other.set_all_cats_when_search_form_reset &&
           use_colors_for_cats_tree == other.use_colors_for_cats_tree &&
           always_show_items_without_cats == other.always_show_items_without_cats &&
           enforce_category_assignment == other.enforce_category_assignment && auto_search == other.auto_search &&
           init_date_fields == other.init_date_fields && init_integer_fields == other.init_integer_fields &&
           forms_color == other.forms_color && lists_color == other.lists_color &&
           filter_mode_color == other.filter_mode_color && assign_mode_color == other.assign_mode_color &&
           database_conversion_warning == other.database_conversion_warning && autosave == other.autosave &&
           last_csv_export_path == other.last_csv_export_path &&
           last_files_export_path == other.last_files_export_path;
}

// Element names must match those in fromXML letter for letter, since a name it does not find is
// passed over silently and the value falls back to what the record already held.
void AppSettings::toXML(TiXmlElement& parent) const
{
    TiXmlElement paths("database_paths");
    for (const std::wstring& path : database_paths)
        addText(paths, "database_path", path);
    // The list goes in only after it is filled, because the parent receives a copy and later
    // additions would not reach it.
    parent.InsertEndChild(paths);
    addFlag(parent, "hide_in_tray", hide_in_tray);
    addFlag(parent, "run_minimized", run_minimized);
    addFlag(parent, "run_with_windows", run_with_windows);
    addText(parent, "database_folder_path", database_folder_path);
    addFlag(parent, "ask_before_exit", ask_before_exit);
    addFlag(parent, "always_show_items_without_cats", always_show_items_without_cats);
    addFlag(parent, "make_backup_copies_of_db", make_backup_copies_of_db);
    addFlag(parent, "autosave", autosave);
    addFlag(parent, "reset_search_from_when_cats_changed", reset_search_from_when_cats_changed);
    addFlag(parent, "set_all_cats_when_search_form_reset", set_all_cats_when_search_form_reset);
    addFlag(parent, "use_colors_for_cats_tree", use_colors_for_cats_tree);
    addFlag(parent, "enforce_category_assignment", enforce_category_assignment);
    addFlag(parent, "auto_search", auto_search);
    addFlag(parent, "init_date_fields", init_date_fields);
    addFlag(parent, "init_integer_fields", init_integer_fields);
    addFlag(parent, "database_conversion_warning", database_conversion_warning);
    addFlag(parent, "decrypt_files_automatically", decrypt_files_automatically);
    parent.InsertEndChild(forms_color.toXML("forms_color"));
    parent.InsertEndChild(lists_color.toXML("lists_color"));
    addText(parent, "last_csv_export_path", last_csv_export_path);
    addText(parent, "last_files_export_path", last_files_export_path);
}

void AppSettings::fromXML(const TiXmlElement& element)
{
    // Paths are appended in file order, which keeps the newest at the front as addRecentDatabase
    // expects.
    if (const TiXmlElement* paths = element.FirstChildElement("database_paths")) {
        for (const TiXmlElement* path = paths->FirstChildElement("database_path"); path;
             path = path->NextSiblingElement("database_path"))
            database_paths.push_back(textOf(*path));
    }
    readFlag(element, "hide_in_tray", hide_in_tray);
    readFlag(element, "run_minimized", run_minimized);
    readFlag(element, "run_with_windows", run_with_windows);
    readText(element, "database_folder_path", database_folder_path);
    readFlag(element, "ask_before_exit", ask_before_exit);
    readFlag(element, "always_show_items_without_cats", always_show_items_without_cats);
    readFlag(element, "make_backup_copies_of_db", make_backup_copies_of_db);
    readFlag(element, "autosave", autosave);
    readFlag(element, "reset_search_from_when_cats_changed", reset_search_from_when_cats_changed);
    readFlag(element, "set_all_cats_when_search_form_reset", set_all_cats_when_search_form_reset);
    readFlag(element, "use_colors_for_cats_tree", use_colors_for_cats_tree);
    readFlag(element, "enforce_category_assignment", enforce_category_assignment);
    readFlag(element, "auto_search", auto_search);
    readFlag(element, "init_date_fields", init_date_fields);
    readFlag(element, "init_integer_fields", init_integer_fields);
    readFlag(element, "database_conversion_warning", database_conversion_warning);
    readFlag(element, "decrypt_files_automatically", decrypt_files_automatically);
    readColor(element, "forms_color", forms_color);
    readColor(element, "lists_color", lists_color);
    readText(element, "last_csv_export_path", last_csv_export_path);
    readText(element, "last_files_export_path", last_files_export_path);
}

bool AppSettings::save(const std::wstring& path) const
{
    TiXmlElement root("settings");
    toXML(root);
    // The result is not used: the return value of save speaks for the file alone, and the
    // autostart entry is updated even if writing the file then fails.
    updateRunAtStartup();

    TiXmlDocument document;
    // The document copies root, so toXML has to have filled it by now.
    document.InsertEndChild(root);
    TiXmlPrinter printer;
    document.Accept(&printer);
    switch (zrplatform::replaceFile(path, printer.Str())) {
    case zrplatform::ReplaceFileResult::Replaced:
        return true;
    case zrplatform::ReplaceFileResult::CannotCreate:
        ZRLogPrint(LOG_ERROR, "Failed to open file two write settings");
        return false;
    case zrplatform::ReplaceFileResult::WriteFailed:
        // Only a failed write goes on to look up the system's reason; the other two outcomes have
        // returned already.
        break;
    }
    const std::string reason = zrcommon::toUTF8(zrcommon::ZRAppUtils::getLastErrorText());
    // The system may give no text, and then the message goes out without empty brackets.
    if (reason.empty())
        ZRLogPrint(LOG_ERROR, "Failed to save settings file");
    else
        ZRLogPrint(LOG_ERROR, "Failed to save settings file (%s).", reason.c_str());
    return false;
}

// A file that cannot be opened, as on a first start, is not logged: the values in memory stay, the
// autostart entry is still updated from them, and the result is false. A file that opens but does
// not parse returns early and leaves the autostart entry alone.
bool AppSettings::load(const std::wstring& path)
{
    std::unique_ptr<FILE, FileCloser> file(std::fopen(zrcommon::toUTF8(path).c_str(), "r"));
    bool read = false;
    if (file) {
        TiXmlDocument document;
        // The encoding is given explicitly because save writes UTF-8 without an XML declaration
        // that would name it.
        if (!document.LoadFile(file.get(), TIXML_ENCODING_UTF8)) {
            ZRLogPrint(LOG_ERROR, "Failed to load settings file.");
            return false;
        }
        const TiXmlElement* root = document.FirstChildElement();
        if (!root) {
            ZRLogPrint(LOG_ERROR, "The settings file internal error.");
            return false;
        }
        fromXML(*root);
        read = true;
    }
    // The update stands first in the condition so that it runs even when no file was read. It must
    // also follow fromXML, which may have changed run_with_windows.
    return updateRunAtStartup() && read;
}

bool AppSettings::updateRunAtStartup() const
{
    const zrplatform::AutostartEntry entry(getProductName());
    if (run_with_windows) {
        using zrcommon::ZRAppUtils;
        // The entry is written anew on each call, not just when it is missing, so it follows the
        // program when its folder or file name changes.
        return entry.write(ZRAppUtils::getAppDirectory() + L"/" + ZRAppUtils::getAppFileName());
    }
    // With the setting off, an entry that is already absent counts as success, and remove is
    // called only when there is one.
    return !entry.exists() || entry.remove();
}

void AppSettings::removeRecentDatabase(const std::wstring& path)
{
    const auto found = std::find(database_paths.begin(), database_paths.end(), path);
    if (found != database_paths.end())
        database_paths.erase(found);
}

void AppSettings::addRecentDatabase(const std::wstring& path)
{
    // Removing the path first keeps it from appearing twice and makes room: reopening one of 10
    // held databases leaves 9, so no other entry is dropped. A new path on a list of 10 pushes out
    // the last.
    removeRecentDatabase(path);
    if (database_paths.size() >= MAX_RECENT_DATABASES)
        database_paths.pop_back();
    database_paths.push_front(path);
}

} // namespace dataengine
