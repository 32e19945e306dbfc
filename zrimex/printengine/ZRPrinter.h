#pragma once
// Page geometry of one printer: page size, printable rectangle, smallest margins and millimetre
// conversions. Logical units are printer dots from the top-left corner of the sheet; margins are millimetres.
#include "platform/DeviceContext.h"

#include <utility>

namespace printengine {

class ZRPrinter {
public:
    // The context stays the caller's. A null context throws.
    explicit ZRPrinter(zrplatform::DeviceContext* printerDC);
    ZRPrinter(const ZRPrinter&) = delete;
    ZRPrinter& operator=(const ZRPrinter&) = delete;
    virtual ~ZRPrinter();

    zrplatform::DeviceContext& getContext();
    void setMargins(double left, double top, double right, double bottom);

    zrplatform::SIZE getPageSizeInLogicalUnits() const;
    double getPageWidthInches() const;
    double getPageHeightInches() const;
    int getPageWidthMM() const;
    int getPageHeightMM() const;
    zrplatform::RECT getPrintableRectInLogicalUnits() const;
    zrplatform::POINT getTopLeftMarginInLogicalUnits() const;
    zrplatform::SIZE mmsToLogicalUnits(double xMM, double yMM) const;
    // The device's smallest left and top margins in millimetres.
    std::pair<double, double> getMinimumDeviceMarginsMM() const;

private:
    zrplatform::DeviceContext& attached() const;
    int caps(int index) const;
    int wholeMillimetres(int dots, int resolution) const;

    zrplatform::DeviceContext* m_DC;
    double m_LeftMargin = 0.0;
    double m_TopMargin = 0.0;
    double m_RightMargin = 10.0;
    double m_BottomMargin = 10.0;
};

} // namespace printengine
