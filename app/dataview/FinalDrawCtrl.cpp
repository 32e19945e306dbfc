/*
 * Paints a filled rectangle with a dotted blue outline over the whole widget, which starts hidden
 * and ignores the mouse.
 */
#include "dataview/FinalDrawCtrl.h"

#include "dataengine/AppServices.h"

#include <QPainter>

namespace dataview {

FinalDrawCtrl::FinalDrawCtrl(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FinalDraw"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void FinalDrawCtrl::paintEvent(QPaintEvent*)
{
    const QRect client = rect().normalized();
    if (client.isEmpty())
        return;
    const dataengine::Color& colour = dataengine::getSettings().forms_color;
    QPainter painter(this);
    painter.setPen(QPen(QColor(0, 0, 255), 1, Qt::DotLine));
    painter.setBrush(QColor(colour.red, colour.green, colour.blue));
    // The one-pixel outline falls outside the rectangle's width: at 100 pixels, width 99 draws
    // columns 0 to 99.
    painter.drawRect(client.adjusted(0, 0, -1, -1));
}

} // namespace dataview
