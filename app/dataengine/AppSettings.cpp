#include "dataengine/AppSettings.h"

namespace dataengine {

namespace {

// The default attachment password: each character of this text XOR-ed with its position.
std::wstring builtDefaultFilesPassword()
{
    std::wstring text = L"Fernwick_Attached#";
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<wchar_t>(text[i] ^ static_cast<wchar_t>(i));
    return text;
}

} // namespace

AppSettings::AppSettings() : default_files_password(builtDefaultFilesPassword()) {}

} // namespace dataengine
