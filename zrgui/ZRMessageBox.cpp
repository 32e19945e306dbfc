/*
 * Builds a plain-text message box button by button, so that it can choose the default itself, runs
 * it modally and translates the result.
 */
#include "zrgui/ZRMessageBox.h"

#include "zrgui/CellData.h"

#include <QPushButton>

namespace zrgui {

QMessageBox::StandardButton showMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                           const QString& text, QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, messageText(text), QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    // The buttons in their order, the default the one asked for or else the first that accepts.
    for (uint mask = QMessageBox::FirstButton; mask <= QMessageBox::LastButton; mask <<= 1) {
        if (!(buttons & mask))
            continue;
        QPushButton* button = box.addButton(static_cast<QMessageBox::StandardButton>(mask));
        // The first match stays the default; later buttons are only added.
        if (box.defaultButton() != nullptr)
            continue;
        // With Ok and Cancel and no default asked for, Ok is chosen. Yes has its own role, not
        // AcceptRole, so Yes and No leave the choice to Qt.
        if (defaultButton == QMessageBox::NoButton ? box.buttonRole(button) == QMessageBox::AcceptRole
                                                   : mask == static_cast<uint>(defaultButton))
            box.setDefaultButton(button);
    }
    // Cancel is answered here even when the box has no such button.
    if (box.exec() == -1)
        return QMessageBox::Cancel;
    return box.standardButton(box.clickedButton());
}

} // namespace zrgui
