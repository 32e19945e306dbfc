#pragma once
// Pauses the data engine's automatic saving for as long as it lives, however the scope is left.
namespace dataengine {
class Data;
}

namespace dataview {

class AutosavePause {
public:
    explicit AutosavePause(dataengine::Data& data);
    AutosavePause(const AutosavePause&) = delete;
    AutosavePause& operator=(const AutosavePause&) = delete;
    ~AutosavePause();

private:
    dataengine::Data& m_Data;
};

} // namespace dataview
