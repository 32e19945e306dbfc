/*
 * Answers the other instances' question on a background thread, while the owner's calls put the
 * same question to them. The constructor opens the listener and starts the thread, which serves
 * one question at a time until it is told to end or serveOne returns false. A lookup reads only
 * the answers of the last asking, so askOtherInstances has to come before findOpenPath. The list
 * of answers belongs to the asking side; the thread does not touch it.
 */
#include "shell/InstanceHandshake.h"

#include "common/UTF8Conversion.h"
#include "common/ZRLog.h"
#include "platform/AppFolders.h"
#include "platform/FilePath.h"

#include <filesystem>
#include <unistd.h>

namespace {

constexpr int LOG_ERROR = 10002;
constexpr int LOG_WARNING = 10003;

const std::string kQuestion = "FernwickHandShakeMessage";

// The same file whatever way its path is written: made absolute, links and "." or ".." resolved.
std::filesystem::path canonicalPath(const std::wstring& path)
{
    std::error_code error;
    // weakly_canonical also accepts a path whose end does not exist; on an error only the text is
    // tidied, so /a/../b becomes /b and links stay.
    std::filesystem::path result = std::filesystem::weakly_canonical(zrplatform::toFilePath(path), error);
    return error ? zrplatform::toFilePath(path).lexically_normal() : result;
}

} // namespace

InstanceHandshake::InstanceHandshake(OpenPathSource openPath, std::wstring folder, std::wstring name,
                                     int timeoutMs)
    : m_OpenPath(std::move(openPath)), m_sFolder(std::move(folder)), m_sName(std::move(name)),
      m_nTimeoutMs(timeoutMs)
{
    if (m_sName.empty())
        m_sName = std::to_wstring(::getpid());
    if (!m_Listener.open(m_sFolder, m_sName)) {
        ZRLogPrint(LOG_WARNING, "Cannot listen for other instances in %s.", zrcommon::toUTF8(m_sFolder).c_str());
        return;
    }
    // With no thread to answer, the listener is closed again, so isAnswering gives false and
    // askOtherInstances asks nobody.
    if (!m_AnswerThread.start(&InstanceHandshake::answerThreadProc, this))
        m_Listener.close();
}

InstanceHandshake::~InstanceHandshake()
{
    release();
}

void InstanceHandshake::release()
{
    // Interrupted first, as the thread may be waiting in serveOne; the listener is closed only
    // after the thread's termination.
    m_Listener.interrupt();
    m_AnswerThread.terminate(true, false);
    m_Listener.close();
    m_Answers.clear();
}

unsigned InstanceHandshake::answerThreadProc(void* parameter)
{
    auto* self = static_cast<InstanceHandshake*>(parameter);
    try {
        while (!self->m_AnswerThread.isTerminating() &&
               self->m_Listener.serveOne(kQuestion, self->m_nTimeoutMs,
                                         [self] { return zrcommon::toUTF8(self->m_OpenPath()); })) {
        }
    } catch (const std::exception& e) {
        ZRLogPrint(LOG_ERROR, "Handshake answering ended: %s", e.what());
    } catch (...) {
        ZRLogPrint(LOG_ERROR, "Handshake answering ended.");
    }
    self->m_AnswerThread.threadDone();
    self->m_AnswerThread.unlock();
    return 0;
}

void InstanceHandshake::askOtherInstances()
{
    m_Answers.clear();
    if (!m_Listener.isOpen())
        return;
    for (const std::wstring& socket : zrplatform::listHandshakeSockets(m_sFolder, m_sName)) {
        std::string answer;
        switch (zrplatform::askHandshakeSocket(socket, kQuestion, m_nTimeoutMs, answer)) {
        case zrplatform::HandshakeAskResult::Answered:
            // An empty answer means that the instance has no database open.
            if (!answer.empty())
                m_Answers.push_back(zrcommon::fromUTF8(answer.c_str()));
            break;
        case zrplatform::HandshakeAskResult::Stale: {
            // Left by an instance that ended without removing it.
            std::error_code ignored;
            std::filesystem::remove(zrplatform::toFilePath(socket), ignored);
            break;
        }
        case zrplatform::HandshakeAskResult::Failed:
            break;
        }
    }
}

const std::wstring& InstanceHandshake::findOpenPath(const std::wstring& path) const
{
    // The result is a reference, to this lasting text or to an answer, which the next asking or
    // release destroys.
    static const std::wstring empty;
    const std::filesystem::path wanted = canonicalPath(path);
    for (const std::wstring& answer : m_Answers)
        if (canonicalPath(answer) == wanted)
            return answer;
    return empty;
}

std::wstring InstanceHandshake::defaultFolder()
{
    std::wstring base = zrplatform::AppFolders::runtimeDirectory();
    if (base.empty())
        base = zrplatform::AppFolders::cacheDirectory();
    return base + L"/FernwickHandShake";
}
