/*
 * Carries a one-line question and a one-line answer between two processes of one user over a Unix
 * stream socket. On the listening side open() binds the socket, and acceptPeer(), readLine(),
 * writeLine() and closeSocket() are the steps of serveOne(); askHandshakeSocket() is the other
 * end, and listHandshakeSockets() finds the sockets to ask. Both ends check the peer's user id
 * before they exchange a byte. The sockets are non-blocking, so transfers wait in poll() against a
 * deadline rather than inside send() or recv().
 */
#include "platform/HandshakeSocket.h"

#include "platform/AppFolders.h"
#include "platform/Text.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zrplatform {

namespace {

using Clock = std::chrono::steady_clock;

// Answers and questions are one line; anything longer than this is not a path of ours.
constexpr size_t kMaxLine = 64 * 1024;

// lstat() looks at a link itself, so a link to a directory fails S_ISDIR. The mask 077 wants no
// group or other bits: mode 0700 passes, 0750 leaves 050 and is refused.
bool folderIsPrivate(const std::string& folder)
{
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & 077) == 0;
}

bool fillAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    // The path must leave room for its NUL: with Linux's 108-byte sun_path, 107 bytes fit and 108
    // are refused rather than cut.
    if (path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool peerIsThisUser(int socket)
{
    ucred credentials {};
    socklen_t size = sizeof(credentials);
    return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           credentials.uid == ::geteuid();
}

// Never negative, because poll() takes a negative time-out as no limit at all.
int remainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// The remaining time is worked out again after a signal, so interruptions do not stretch the
// deadline. True can also mean a hang-up or an error, which the send() or recv() that follows
// reports.
bool waitFor(int socket, short events, Clock::time_point deadline)
{
    for (;;) {
        pollfd entry{socket, events, 0};
        const int ready = ::poll(&entry, 1, remainingMs(deadline));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

bool writeAll(int socket, const std::string& bytes, Clock::time_point deadline)
{
    size_t written = 0;
    while (written < bytes.size()) {
        if (!waitFor(socket, POLLOUT, deadline))
            return false;
        // MSG_NOSIGNAL turns a vanished reader into an EPIPE error instead of a SIGPIPE, which by
        // default ends the process. A short send only advances the offset for the next round.
        const ssize_t n = ::send(socket, bytes.data() + written, bytes.size() - written, MSG_NOSIGNAL);
        if (n < 0 && errno != EINTR && errno != EAGAIN)
            return false;
        if (n > 0)
            written += static_cast<size_t>(n);
    }
    return true;
}

// One line without its line break; false on a time-out, an early end or an overlong line.
bool readLineUntil(int socket, Clock::time_point deadline, std::string& line)
{
    line.clear();
    char buffer[512];
    // The limit is tested before a read, so a line may pass it by up to one buffer and still be
    // accepted if its break is in that last piece.
    while (line.size() <= kMaxLine) {
        if (!waitFor(socket, POLLIN, deadline))
            return false;
        const ssize_t n = ::recv(socket, buffer, sizeof(buffer), 0);
        if (n == 0)
            return false;
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return false;
        }
        line.append(buffer, static_cast<size_t>(n));
        if (const size_t end = line.find('\n'); end != std::string::npos) {
            line.resize(end);
            return true;
        }
    }
    return false;
}

int newSocket()
{
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

} // namespace

HandshakeListener::~HandshakeListener()
{
    close();
}

bool HandshakeListener::open(const std::wstring& folder, const std::wstring& name)
{
    close();
    const std::string narrowFolder = encodeUtf8(folder);
    if (!AppFolders::makePrivateDirectories(folder) || !folderIsPrivate(narrowFolder))
        return false;
    const std::string path = narrowFolder + "/" + encodeUtf8(name);
    sockaddr_un address {};
    if (!fillAddress(path, address))
        return false;
    const int listening = newSocket();
    if (listening < 0)
        return false;
    // A socket of this name was left by an ended process with our id.
    ::unlink(path.c_str());
    // The pipe comes last, so whichever step fails, no pipe descriptors exist and -1 is right for
    // both ends.
    if (::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listening, 16) != 0 || ::pipe2(m_Wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        ::close(listening);
        ::unlink(path.c_str());
        m_Wake[0] = m_Wake[1] = -1;
        return false;
    }
    m_nSocket = listening;
    m_sPath = decodeUtf8(path);
    return true;
}

// Can be called repeatedly, since closed descriptors become -1. The path is cleared last because
// unlink() needs it. No lock guards the members, so a thread in serveOne() has to be interrupted
// and finished first.
void HandshakeListener::close()
{
    if (m_nSocket >= 0) {
        ::close(m_nSocket);
        ::unlink(encodeUtf8(m_sPath).c_str());
        m_nSocket = -1;
    }
    for (int& end : m_Wake) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
    m_sPath.clear();
}

// The byte is never read back, so the pipe stays readable and later polls return at once. If the
// pipe is full, the failed write does no harm, as it is readable already.
void HandshakeListener::interrupt()
{
    if (m_Wake[1] >= 0) {
        const char wake = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_Wake[1], &wake, 1);
    }
}

int HandshakeListener::acceptPeer()
{
    if (m_nSocket < 0)
        return -2;
    pollfd entries[2] = {{m_nSocket, POLLIN, 0}, {m_Wake[0], POLLIN, 0}};
    if (::poll(entries, 2, -1) < 0)
        return errno == EINTR ? -1 : -2;
    // Checked before accepting, so an interrupt wins over a connection that waits at the same
    // time.
    if (entries[1].revents != 0)
        return -2;
    const int peer = ::accept4(m_nSocket, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (peer < 0)
        return -1;
    if (!peerIsThisUser(peer)) {
        ::close(peer);
        return -1;
    }
    return peer;
}

// A time-out gives an empty string, not the part received, so a cut-off line is not compared with
// the question.
std::string HandshakeListener::readLine(int socket, int timeoutMs)
{
    std::string line;
    if (!readLineUntil(socket, Clock::now() + std::chrono::milliseconds(timeoutMs), line))
        line.clear();
    return line;
}

void HandshakeListener::writeLine(int socket, const std::string& line, int timeoutMs)
{
    writeAll(socket, line + "\n", Clock::now() + std::chrono::milliseconds(timeoutMs));
}

void HandshakeListener::closeSocket(int socket)
{
    ::close(socket);
}

HandshakeAskResult askHandshakeSocket(const std::wstring& socketPath, const std::string& question,
                                      int timeoutMs, std::string& answer)
{
    answer.clear();
    sockaddr_un address {};
    if (!fillAddress(encodeUtf8(socketPath), address))
        return HandshakeAskResult::Failed;
    const int socket = newSocket();
    if (socket < 0)
        return HandshakeAskResult::Failed;
    auto result = HandshakeAskResult::Failed;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
            break;
        // The file exists but nobody listens. A missing file gives ENOENT and ends as Failed
        // instead.
        if (errno == ECONNREFUSED) {
            result = HandshakeAskResult::Stale;
            break;
        }
        // A full backlog: the peer is busy; try again until the time is up.
        if ((errno != EAGAIN && errno != EINTR) || remainingMs(deadline) == 0) {
            ::close(socket);
            return HandshakeAskResult::Failed;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (result == HandshakeAskResult::Stale) {
        ::close(socket);
        return result;
    }
    // Writing and reading share a fresh deadline, so with a timeoutMs of 200 the whole call may
    // take about 400 ms.
    deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    if (peerIsThisUser(socket) && writeAll(socket, question + "\n", deadline) &&
        readLineUntil(socket, deadline, answer))
        result = HandshakeAskResult::Answered;
    else
        answer.clear();
    ::close(socket);
    return result;
}

std::vector<std::wstring> listHandshakeSockets(const std::wstring& folder, const std::wstring& ownName)
{
    std::vector<std::wstring> sockets;
    const std::string narrowFolder = encodeUtf8(folder);
    if (!folderIsPrivate(narrowFolder))
        return sockets;
    DIR* directory = ::opendir(narrowFolder.c_str());
    if (directory == nullptr)
        return sockets;
    const std::string own = encodeUtf8(ownName);
    while (const dirent* entry = ::readdir(directory)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || name == own)
            continue;
        const std::string path = narrowFolder + "/" + name;
        // lstat() again, so a link to a socket is left out.
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode))
            sockets.push_back(decodeUtf8(path));
    }
    ::closedir(directory);
    return sockets;
}

} // namespace zrplatform
