#pragma once
// Answering the next message box or dialog of a shell GUI test as a user would.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <memory>

namespace shelltest {

struct BoxSeen {
    bool shown = false;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

namespace detail {

inline void pollForBox(std::shared_ptr<BoxSeen> seen, QMessageBox::StandardButton button, int attemptsLeft)
{
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        seen->shown = true;
        seen->text = box->text();
        seen->icon = box->icon();
        box->button(button)->click();
        return;
    }
    if (attemptsLeft > 0)
        QTimer::singleShot(10, [seen, button, attemptsLeft] { pollForBox(seen, button, attemptsLeft - 1); });
}

} // namespace detail

// When the next modal message box appears (within a few seconds): records its text and icon and presses the
// button.
inline std::shared_ptr<BoxSeen> answerNextBox(QMessageBox::StandardButton button)
{
    auto seen = std::make_shared<BoxSeen>();
    QTimer::singleShot(0, [seen, button] { detail::pollForBox(seen, button, 500); });
    return seen;
}

// When a modal dialog of that class comes up (within a few seconds), hands it to `act`, which answers it as a
// user would. The flag tells whether it came.
template <class Dialog>
std::shared_ptr<bool> whenDialogUp(std::function<void(Dialog&)> act)
{
    auto seen = std::make_shared<bool>(false);
    auto attemptsLeft = std::make_shared<int>(500);
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, seen, attemptsLeft, act] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog && --*attemptsLeft > 0)
            return;
        timer->stop();
        timer->deleteLater();
        if (dialog) {
            *seen = true;
            act(*dialog);
        }
    });
    timer->start();
    return seen;
}

} // namespace shelltest
