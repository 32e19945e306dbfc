#pragma once
// Qt ends a program that finds no display with an abort and the advice to reinstall it. While a guard lives
// (around the making of the application object), Qt's messages about its platform plugin are held back; when
// no plugin can start, the program ends with one line saying that it needs a graphical session.
#include <string>

namespace zrplatform {

class GraphicalSessionGuard {
public:
    explicit GraphicalSessionGuard(std::string programName);
    ~GraphicalSessionGuard();
    GraphicalSessionGuard(const GraphicalSessionGuard&) = delete;
    GraphicalSessionGuard& operator=(const GraphicalSessionGuard&) = delete;

    // The platform started: the held messages go where Qt's messages went before.
    void release();
};

} // namespace zrplatform
