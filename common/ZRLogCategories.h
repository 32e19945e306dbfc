#pragma once
// The log categories the program registers and routes to its log file.
namespace zrcommon {

constexpr int LOG_INFO = 10001;
constexpr int LOG_ERROR = 10002;
constexpr int LOG_WARNING = 10003;
constexpr int LOG_GUI_ERROR = 2001;

} // namespace zrcommon
