#pragma once
// The result codes with which opening, loading, saving and converting a database report how they ended.
#include <string>

namespace dataengine {

// The text the user is shown for a result code; empty for 0, 3, 15 and every code outside 1 to 24.
std::wstring resultCodeText(unsigned code);

} // namespace dataengine
