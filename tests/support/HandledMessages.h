#pragma once
// Waiting until a window thread has handled what was posted to it, however busy its event loop is.
#include <QCoreApplication>
#include <QMetaObject>

#include <memory>

#include "platform/MessageDispatcher.h"
#include "tests/support/Polling.h"

namespace fwktest {

// Handles every message posted to this thread so far, and what their handlers left for the event loop: a
// marker posted now queues its own call, which comes after theirs.
inline bool handleMessagesPostedSoFar()
{
    zrplatform::MessageDispatcher* dispatcher = zrplatform::MessageDispatcher::forCurrentThread();
    const auto handled = std::make_shared<bool>(false);
    const bool posted = dispatcher && dispatcher->post([handled] {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [handled] { *handled = true; }, Qt::QueuedConnection);
    });
    return posted && pumpUntil(*dispatcher, [&] { return *handled; });
}

} // namespace fwktest
