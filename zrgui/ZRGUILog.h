#pragma once
// The process logger handed to the GUI library. The library writes nothing to it; the pointer is kept so
// that every library takes the logger the same way.
class ZRLog;

// Stores the first non-null logger; later calls are ignored.
void ZRGUISetLogPointer(ZRLog* log);
ZRLog* ZRGUIGetLogPointer();
