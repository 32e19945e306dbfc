/*
 * Maps the numeric outcome of a database operation to the sentence shown to the user, giving
 * several codes one text where the user need not tell them apart.
 */
#include "dataengine/ResultCodes.h"

namespace dataengine {

std::wstring resultCodeText(unsigned code)
{
    // These texts serve several codes each, so a change of wording reaches all of them: the first
    // covers 4, 5, 6, 9 and 10, the second 7 and 8, the third 19, 21 and 22.
    const wchar_t* const corrupted = L"File is corrupted or it is not a valid database.";
    const wchar_t* const unsupported = L"The database version is not supported by this application.";
    const wchar_t* const inconsistent = L"The database file is inconsistent. Please contact technical support.";
    switch (code) {
    case 1: return L"File not found.";
    case 2: return L"Unknown error.";
    case 4:
    case 5:
    case 6:
    case 9:
    case 10: return corrupted;
    case 7:
    case 8: return unsupported;
    case 11: return L"Password is incorrect.";
    case 12: return L"Operation cancelled.";
    case 13: return L"Database file is corrupted.";
    case 14: return L"Archive file is missing or corrupted.";
    case 16: return L"File cannot be loaded because it is used by another application.";
    case 17: return L"Conversion of database failed. Please contact technical support.";
    case 18: return L"Conversion of database failed. The old database has been restored. Please contact technical support.";
    case 19:
    case 21:
    case 22: return inconsistent;
    // Code 20 stands outside its neighbours 19, 21 and 22, because a template is reported as such
    // and not as inconsistent.
    case 20: return L"This database looks like a template, it cannot be opened directly.";
    case 23: return L"The file is empty.";
    case 24: return L"The database is inconsistent.";
    default: return std::wstring();
    }
}

} // namespace dataengine
