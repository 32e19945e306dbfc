// The shell's tests run in the program's own application object, offscreen, with the project's DejaVu fonts
// alone, DejaVu Sans and private home, configuration and state folders, so nothing of the user's is read or
// written.
// Started as "test_shell --guard-probe <kind>" it instead starts the program and lets a handler throw an
// exception of that kind (the guard test runs it as a process).
#include <gtest/gtest.h>

#include <QFont>
#include <QMessageBox>
#include <QStyleFactory>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "common/ZRException.h"
#include "platform/MessageWindow.h"
#include "platform/WindowMessages.h"
#include "platform/WindowMessaging.h"
#include "shell/BrindleApp.h"
#include "tests/support/GuiTestApp.h"
#include "zrdb/ZRDBException.h"

namespace {

void throwKind(const std::string& kind)
{
    if (kind == "zrdb")
        throw zrdb::ZRDBException(5, L"database is locked");
    if (kind == "zr")
        throw zrcommon::ZRException(L"Entity::setFields: list of fields is invalid!");
    if (kind == "std")
        throw std::runtime_error("vector too long");
    throw 42;
}

// A window whose handler throws, as a faulty message handler would.
class ThrowingWindow : public zrplatform::MessageWindow {
public:
    explicit ThrowingWindow(std::string kind) : m_Kind(std::move(kind)) {}
    zrplatform::LRESULT handleMessage(zrplatform::UINT, zrplatform::WPARAM, zrplatform::LPARAM) override
    {
        throwKind(m_Kind);
        return 0;
    }

private:
    std::string m_Kind;
};

int runGuardProbe(char* program, const std::string& kind)
{
    int argc = 1;
    char* argv[] = {program, nullptr};
    BrindleApp app(argc, argv);
    if (!app.initInstance())
        return 3;
    ThrowingWindow window(kind);
    // A message handler throws for two kinds, a timer's slot for the others: both reach the guard.
    if (kind == "zrdb" || kind == "int")
        zrplatform::postMessage(window.handle(), zrplatform::WM_APP + 1, 0, 0);
    else
        QTimer::singleShot(0, [kind] { throwKind(kind); });
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            std::printf("BOX %d: %s\n", static_cast<int>(box->icon()), box->text().toUtf8().constData());
            std::fflush(stdout);
            box->done(QMessageBox::Ok);
        } else if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            // The wizard a first start offers.
            dialog->reject();
        }
    });
    answer.start(10);
    return app.run();
}

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    fwktest::pinTestFonts();
    if (argc == 3 && std::string(argv[1]) == "--guard-probe")
        return runGuardProbe(argv[0], argv[2]);

    std::string root = (std::filesystem::temp_directory_path() / "fwkshell-XXXXXX").string();
    if (!::mkdtemp(root.data()))
        return 3;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const std::string folder = root + "/" + name;
        std::filesystem::create_directories(folder);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        ::setenv(name, folder.c_str(), 1);
    }
    // New databases go to the data folder; a short name of it keeps the wizard's location the length of a
    // user's "~/.local/share/Fernwick/…", whatever the letters of the random name above.
    const std::string data = root + "/data";
    std::filesystem::create_directories(data);
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    // Google Test takes its own arguments first, so the program's command line holds none of them.
    ::testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        BrindleApp app(argc, argv);
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(9);
        QApplication::setFont(font);
        result = RUN_ALL_TESTS();
    }
    std::filesystem::remove_all(root);
    return result;
}
