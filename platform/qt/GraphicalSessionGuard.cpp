/*
 * Installs a Qt message handler that queues messages whose category begins with qt.qpa and passes
 * the others on. Release replays the queue through the earlier handler. The state is file-wide
 * because Qt takes a plain function, so two guards must not overlap.
 */
#include "platform/qt/GraphicalSessionGuard.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zrplatform {

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

QtMessageHandler s_Previous = nullptr;
std::string s_ProgramName;
QList<HeldMessage> s_Held;

void holdPlatformMessages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
        std::fprintf(stderr, "%s needs a graphical session: no X11 or Wayland display could be opened.\n",
                     s_ProgramName.c_str());
        // Leaves at once with status 1, without running destructors or exit handlers, so control
        // does not return to Qt.
        std::_Exit(1);
    }
    if (context.category && std::strncmp(context.category, "qt.qpa", 6) == 0)
        s_Held.append({type, context.category, text});
    else
        s_Previous(type, context, text);
}

} // namespace

GraphicalSessionGuard::GraphicalSessionGuard(std::string programName)
{
    s_ProgramName = std::move(programName);
    s_Previous = qInstallMessageHandler(holdPlatformMessages);
}

GraphicalSessionGuard::~GraphicalSessionGuard() { release(); }

void GraphicalSessionGuard::release()
{
    // A null handler means already released, so the destructor may follow an explicit release.
    if (!s_Previous)
        return;
    // Restored before the replay, so a message raised meanwhile does not grow the list being
    // walked.
    qInstallMessageHandler(s_Previous);
    for (const HeldMessage& held : s_Held)
        s_Previous(held.type, QMessageLogContext(nullptr, 0, nullptr, held.category.constData()), held.text);
    s_Held.clear();
    s_Previous = nullptr;
}

} // namespace zrplatform
