#pragma once
// The product's fixed names: the settings file, the window title, the tray tip, the autostart entry and the
// profile key are named after them.
#include <string>

namespace dataengine {

const std::wstring& getProductName();  // "Fernwick"
const std::wstring& getCompanyName();  // "Varnel"
// The maker's web site.
const std::wstring& getCompanyWebAddress();

} // namespace dataengine
