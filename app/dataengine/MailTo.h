#pragma once
// One "mailto:" URL for many e-mail addresses found in item texts. The addresses come from the user's data,
// so each is checked to be a plain address: one with URL syntax ("?subject=", "&body=", "%0A") would add
// headers or text to the mail the user is about to send.
#include <list>
#include <string>

namespace dataengine {

// Local part of letters, digits and ". _ - +", one "@", a domain of letters, digits, "." and "-".
bool isPlainMailAddress(const std::wstring& address);

// The plain addresses among the given ones, in order.
std::list<std::wstring> plainMailAddresses(const std::list<std::wstring>& addresses);

// "mailto:" followed by the addresses joined with ";"; empty when there are none.
std::wstring makeMailtoUrl(const std::list<std::wstring>& addresses);

} // namespace dataengine
