#pragma once
// Runs a program of the build as the user would start it: from its own folder (a hard link, or a copy, of the
// binary in a fresh folder, so that its "logs" folder is its own) with fresh home, configuration and state
// folders and the offscreen platform.
#include <QProcess>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/FileContent.h"
#include "tests/support/PermissionsEnforced.h"
#include "tests/support/TemporaryFolder.h"

namespace shelltest {

struct ProgramResult {
    bool finished = false;
    int exitCode = -1;
    QString output;
};

// Variables to set for the program (a value) or to take away (none).
using EnvironmentChanges = std::vector<std::pair<QString, std::optional<QString>>>;

class ProgramRun {
public:
    explicit ProgramRun(const std::filesystem::path& binary)
    {
        m_Program = m_Folder.path() / "bin" / binary.filename();
        std::filesystem::create_directories(m_Program.parent_path());
        std::error_code linkFailed;
        std::filesystem::create_hard_link(binary, m_Program, linkFailed);
        if (linkFailed)
            std::filesystem::copy_file(binary, m_Program);
        for (const char* name : {"home", "config", "state", "cache", "runtime"})
            std::filesystem::create_directories(m_Folder.path() / name);
        std::filesystem::permissions(m_Folder.path() / "runtime", std::filesystem::perms::owner_all);
    }

    // The program obeys file and folder modes as a user does, also when the tests run as root.
    void obeyFileModes() { m_bObeyFileModes = true; }

    // Starts the program; it runs until it ends or the process object goes.
    std::unique_ptr<QProcess> start(const QStringList& arguments, const EnvironmentChanges& changes = {})
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), folder("home"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder("config"));
        environment.insert(QStringLiteral("XDG_STATE_HOME"), folder("state"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), folder("cache"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder("runtime"));
        for (const auto& [name, value] : changes) {
            if (value)
                environment.insert(name, *value);
            else
                environment.remove(name);
        }
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::MergedChannels);
        if (m_bObeyFileModes)
            process->setChildProcessModifier(&fwktest::PermissionsEnforced::dropCapabilitiesOfChild);
        process->start(QString::fromStdString(m_Program.string()), arguments);
        return process;
    }

    ProgramResult run(const QStringList& arguments, const EnvironmentChanges& changes = {})
    {
        const std::unique_ptr<QProcess> process = start(arguments, changes);
        ProgramResult result;
        result.finished = process->waitForFinished(30000);
        if (!result.finished)
            process->kill();
        process->waitForFinished();
        result.exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
        result.output = QString::fromUtf8(process->readAll());
        return result;
    }

    QString folder(const char* name) const { return QString::fromStdString((m_Folder.path() / name).string()); }
    std::filesystem::path path(const std::string& relative) const { return m_Folder.path() / relative; }
    std::string logText() const { return fwktest::contentOf(m_Folder.path() / "bin" / "logs" / "errors.log"); }
    std::string settingsText() const
    {
        return fwktest::contentOf(m_Folder.path() / "config" / "Fernwick" / "Fernwick.xml");
    }

private:
    fwktest::TemporaryFolder m_Folder;
    std::filesystem::path m_Program;
    bool m_bObeyFileModes = false;
};

} // namespace shelltest
