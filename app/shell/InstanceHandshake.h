#pragma once
// Keeps one database file out of two running instances. Each instance answers, on its own thread and
// socket, with the path of the database it has open; before opening a database an instance asks all the
// others and looks the path up among the answers.
#include "common/ZRThread.h"
#include "platform/HandshakeSocket.h"

#include <functional>
#include <list>
#include <string>

class InstanceHandshake {
public:
    // The path of the database this instance has open; empty when none. Called on the handshake's thread.
    using OpenPathSource = std::function<std::wstring()>;

    static constexpr int kTimeoutMs = 5000;

    // Listens on <folder>/<name> (by default the private handshake folder and the process id).
    explicit InstanceHandshake(OpenPathSource openPath, std::wstring folder = defaultFolder(),
                               std::wstring name = std::wstring(), int timeoutMs = kTimeoutMs);
    ~InstanceHandshake();
    InstanceHandshake(const InstanceHandshake&) = delete;
    InstanceHandshake& operator=(const InstanceHandshake&) = delete;

    // Stops answering and removes this instance's socket; empties the answers.
    void release();
    bool isAnswering() const { return m_Listener.isOpen(); }

    // Collects the open paths of every other instance that answers; sockets nobody listens on are removed.
    void askOtherInstances();
    // The answer that names the same file as the path, or the empty text.
    const std::wstring& findOpenPath(const std::wstring& path) const;
    const std::list<std::wstring>& getAnswers() const { return m_Answers; }

    // <XDG runtime folder>/FernwickHandShake, else <XDG cache folder>/FernwickHandShake.
    static std::wstring defaultFolder();

private:
    static unsigned answerThreadProc(void* parameter);

    OpenPathSource m_OpenPath;
    std::wstring m_sFolder;
    std::wstring m_sName;
    int m_nTimeoutMs;
    std::list<std::wstring> m_Answers;
    zrplatform::HandshakeListener m_Listener;
    zrcommon::ZRThread m_AnswerThread;
};
