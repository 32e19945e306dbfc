#pragma once
// Messages to windows by handle. A handle whose window has gone is unknown: messages to it are dropped.
#include "platform/MessageTypes.h"

namespace zrplatform {

// Runs the window's handler and returns its result; 0 for an unknown window. On the window's own thread the
// handler runs at once; from any other thread the message waits its turn on the window's thread and the
// caller blocks until it has been handled (0 when the window or its thread's dispatcher goes first); such a
// message is handled ahead of messages posted before it.
LRESULT sendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Queues the message for the window's thread and returns; messages posted to one window arrive in the order
// posted. False for an unknown window. A window that goes before its turn never sees the message.
bool postMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

bool isWindow(HWND window);

} // namespace zrplatform
