#pragma once
// What a drag from a widget offered while it ran. Offscreen a drag ends as soon as it starts, so the files
// of the folder are read back when the drag object is made (the widget gains a child), before it ends.
#include "tests/support/FileContent.h"

#include <QChildEvent>
#include <QEvent>
#include <QObject>

#include <filesystem>
#include <map>
#include <string>

namespace fwktest {

class DragStartWatch : public QObject {
public:
    DragStartWatch(QObject& source, std::filesystem::path folder) : m_Folder(std::move(folder))
    {
        source.installEventFilter(this);
    }

    // Path to bytes of every file of the folder as the last drag began.
    const std::map<std::filesystem::path, std::string>& filesAtStart() const { return m_Files; }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::ChildAdded)
            return false;
        m_Files.clear();
        for (const auto& entry : std::filesystem::directory_iterator(m_Folder))
            if (entry.is_regular_file())
                m_Files[entry.path()] = contentOf(entry.path());
        return false;
    }

private:
    std::filesystem::path m_Folder;
    std::map<std::filesystem::path, std::string> m_Files;
};

} // namespace fwktest
