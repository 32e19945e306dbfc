#pragma once
// A printout on a printer that keeps its own drawing context over that printer: the print preview owns the
// printout, and with it everything the printout draws through. The printer itself stays the caller's.
#include "platform/qt/QtDeviceContext.h"
#include "zrimex/printengine/ZRPrintout.h"

#include <memory>

class QPrinter;

namespace printerprintout_detail {
// Made before the printout, which reads the context as it is constructed.
struct OwnedContext {
    std::unique_ptr<zrplatform::QtDeviceContext> context;
};
} // namespace printerprintout_detail

class PrinterPrintout : private printerprintout_detail::OwnedContext, public printengine::ZRPrintout {
public:
    explicit PrinterPrintout(QPrinter& printer)
        : OwnedContext{zrplatform::QtDeviceContext::forPrinter(printer)}, ZRPrintout(context.get())
    {
    }
};
