#pragma once
// A receiver of menu, toolbar and accelerator commands. A command is offered along a chain of targets (the mode
// view, then the frame, then the application); the first target that handles it runs it. Its state is asked
// along the same chain; a command that no target handles is disabled.
#include "platform/MessageTypes.h"

namespace zrplatform {

// The state an update handler gives a command; a command with a handler and no update handler is enabled.
struct CommandState {
    bool enabled = true;
    bool checked = false;
};

class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    // Runs the command and answers true when this target handles it.
    virtual bool onCommand(UINT id) = 0;
    // Answers true when this target handles the command, after setting its state.
    virtual bool onUpdateCommand(UINT id, CommandState& state) = 0;
};

} // namespace zrplatform
