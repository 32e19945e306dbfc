#pragma once

class ZRLog;

// Hands the process logger to the database library; only the first call counts. The library writes nothing.
void ZRDBSetLogPointer(ZRLog* log);
