#pragma once
// The mechanics of the instances' handshake: one Unix socket per instance in a folder private to the user.
// An instance listens on its own socket; an asker writes one line to another instance's socket and reads
// one line back, with a time limit on connecting and on the reply. Peers of another user are refused.
#include <string>
#include <vector>

namespace zrplatform {

class HandshakeListener {
public:
    HandshakeListener() = default;
    ~HandshakeListener();
    HandshakeListener(const HandshakeListener&) = delete;
    HandshakeListener& operator=(const HandshakeListener&) = delete;

    // Makes the folder (0700) when missing and refuses it when it is a link, someone else's or open to
    // others; then listens on <folder>/<name>, replacing a socket left there. False when any step fails.
    bool open(const std::wstring& folder, const std::wstring& name);
    // Stops listening and removes the socket.
    void close();
    bool isOpen() const { return m_nSocket >= 0; }
    std::wstring socketPath() const { return m_sPath; }

    // Waits for the next question from a peer of this user and answers it: reads one line (at most
    // timeoutMs) and, when it equals the expected question, writes answer() and a line break. Returns
    // false once interrupt() was called or the listener is closed.
    template <typename Answer>
    bool serveOne(const std::string& question, int timeoutMs, Answer answer)
    {
        const int peer = acceptPeer();
        if (peer == -2)
            return false;
        if (peer >= 0) {
            if (readLine(peer, timeoutMs) == question)
                writeLine(peer, answer(), timeoutMs);
            closeSocket(peer);
        }
        return true;
    }
    // Wakes serveOne and makes every later call return false at once.
    void interrupt();

private:
    // A connected peer of this user; -1 for none this time (refused or failed); -2 when interrupted.
    int acceptPeer();
    static std::string readLine(int socket, int timeoutMs);
    static void writeLine(int socket, const std::string& line, int timeoutMs);
    static void closeSocket(int socket);

    std::wstring m_sPath;
    int m_nSocket = -1;
    int m_Wake[2] = {-1, -1};
};

enum class HandshakeAskResult { Answered, Stale, Failed };

// Connects to the socket, writes the question line and reads the answer line, each within timeoutMs.
// A socket nobody listens on any more is Stale; a peer of another user, a time-out or any other fault
// is Failed.
HandshakeAskResult askHandshakeSocket(const std::wstring& socketPath, const std::string& question,
                                      int timeoutMs, std::string& answer);

// The sockets (any entry but the named one) in the folder; empty when the folder is not private.
std::vector<std::wstring> listHandshakeSockets(const std::wstring& folder, const std::wstring& ownName);

} // namespace zrplatform
