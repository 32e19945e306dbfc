// The shell's tests run in one application object, like the program: offscreen, DejaVu Sans, and private
// configuration, state and home folders, so nothing of the user's is read or written.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "dataengine/AppServices.h"
#include "platform/qt/QtMessageDispatcher.h"
#include "tests/support/GuiTestApp.h"

namespace {

class ShellTestServices : public dataengine::AppServices {
public:
    dataengine::AppSettings& getSettings() override { return settings; }
    std::wstring getTemplatesFolder() const override { return std::wstring(); }
    void openUrl(const std::wstring&) override {}
    dataengine::AppSettings settings;
};

} // namespace

int main(int argc, char** argv)
{
    std::string root = (std::filesystem::temp_directory_path() / "fwkshell-XXXXXX").string();
    if (!::mkdtemp(root.data()))
        return 3;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const std::string folder = root + "/" + name;
        std::filesystem::create_directories(folder);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        ::setenv(name, folder.c_str(), 1);
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int result = 0;
    {
        QApplication app(argc, argv);
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(9);
        QApplication::setFont(font);
        zrplatform::QtMessageDispatcher dispatcher;
        ShellTestServices services;
        dataengine::installAppServices(&services);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
        dataengine::installAppServices(nullptr);
    }
    std::filesystem::remove_all(root);
    return result;
}
