#pragma once
// Small helpers that many classes of the engine, the shell and the views call: the stored form of dates,
// the current date and time as text, the locale's formats as masks, hex text for values nested in fields,
// and the opening of links.
#include <list>
#include <string>

#include "dataengine/OpenDatabase.h"
#include "dataengine/Properties.h"
#include "platform/SystemTime.h"

namespace dataengine {

// A point in time is stored as "%d&%d": the signed high and low halves of its FILETIME. Empty = no date.
std::wstring systemTimeToStoredDate(const SYSTEMTIME& time);
// The stored form of a text typed in the mask; empty for an empty text, "0&0" when the mask does not match.
std::wstring storedDateFromText(const std::wstring& text, const std::wstring& mask);
// All fields 0 for no date: an empty or malformed text, or both halves 0.
SYSTEMTIME storedDateToSystemTime(const std::wstring& stored);
// The stored date in the mask; empty when it is no valid date.
std::wstring storedDateToText(const std::wstring& stored, const std::wstring& mask);

// Now, in the date mask / time mask in force for the open database.
std::wstring getCurrentDateText();
std::wstring getCurrentTimeText();

// The locale's short date and time formats as masks. Fills the outputs that are not null only when both
// convert to masks that are not empty, and answers whether they did.
bool getSystemDateTimeMasks(std::wstring* dateMask, std::wstring* timeMask);

// Upper-case hex of the text's UTF-8 bytes, and back.
std::wstring toHexText(const std::wstring& text);
std::wstring fromHexText(const std::wstring& hex);

// Opens the links one by one through the application. Only http, https and mailto URLs are opened;
// a bare "www." address is opened as http. Anything else is skipped.
void openLinks(const std::list<std::wstring>& urls);

} // namespace dataengine
