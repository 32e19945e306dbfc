#pragma once
// Answering the next modal dialog of a type as a user would, once it is up.
#include <QApplication>
#include <QTimer>

namespace shelltest {

// Runs the action once the next modal widget of the type is active.
template <class Widget, class Action>
void whenModal(Action action)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        if (auto* widget = qobject_cast<Widget*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            action(widget);
        }
    });
    poll->start();
}

} // namespace shelltest
