/*
 * Checks the version comparison, the texts of fatal exceptions, how settings reach their
 * listeners, where the settings file lies, and how the program ends when an exception escapes. The
 * settings tests work on the one BrindleApp instance of the process, so the listener test saves
 * the settings first, applies them again later and takes its registrations off before its windows
 * go away. The last test runs the test program again as a child, because the exit code and the log
 * need a process that has ended.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <sstream>
#include <stdexcept>

#include "common/ZRException.h"
#include "platform/MessageWindow.h"
#include "platform/WindowMessages.h"
#include "shell/BrindleApp.h"
#include "shell/FatalException.h"
#include "shell/VersionCheck.h"
#include "tests/shell/ProgramRun.h"
#include "zrdb/ZRDBException.h"

namespace {

TEST(VersionCheck, AtLeastMajorDotMinor)
{
    struct Case {
        int major, minor;
        bool accepted;
    };
    // The major number decides first: 4.99 is refused though 99 is above 30, and 6.0 passes though
    // 0 is below it.
    for (const Case& c : {Case{5, 29, false}, Case{5, 30, true}, Case{5, 31, true}, Case{6, 0, true},
                          Case{4, 99, false}, Case{-1, -1, false}})
        EXPECT_EQ(isVersionAtLeast(c.major, c.minor, 5, 30), c.accepted) << c.major << "." << c.minor;
    EXPECT_TRUE(isRuntimeSupported());
}

TEST(FatalException, EachKindHasItsText)
{
    // The generic parameter keeps the static type, so make_exception_ptr stores a ZRException or a
    // plain int as what it is, and the text can depend on the type.
    auto textOf = [](auto exception) { return fatalExceptionText(std::make_exception_ptr(exception)); };
    EXPECT_EQ(textOf(zrdb::ZRDBException(5, L"database is locked")),
              L"Database exception occured. The application will close (database is locked).");
    EXPECT_EQ(textOf(zrcommon::ZRException(L"bad")), L"Critical exception occured. The application will close (bad).");
    EXPECT_EQ(textOf(std::runtime_error("x")), L"Unknown exception occured. The application will close.");
    // An int has no exception base class and no message, so the text must come without asking the
    // exception for one.
    EXPECT_EQ(textOf(7), L"Unknown exception occured. The application will close.");
}

// A window that counts the settings notifications it receives.
class SettingsListener : public zrplatform::MessageWindow {
public:
    zrplatform::LRESULT handleMessage(zrplatform::UINT message, zrplatform::WPARAM, zrplatform::LPARAM) override
    {
        if (message == zrplatform::WM_APP_SETTINGS_CHANGED) {
            ++told;
            // Read during the notification, so a false here shows that the new settings were
            // stored before the listeners were told.
            seenAutosave = BrindleApp::instance()->getSettings().autosave;
        }
        return 1;
    }
    int told = 0;
    // Starts as true, the opposite of what the test applies, so a listener that was never told
    // cannot pass.
    bool seenAutosave = true;
};

TEST(BrindleAppSettings, AListenerIsToldOncePerRegistrationAndASilentApplyTellsNone)
{
    BrindleApp& app = *BrindleApp::instance();
    const dataengine::AppSettings before = app.getSettings();
    SettingsListener twice, once;
    app.addSettingsListener(twice.handle());
    app.addSettingsListener(once.handle());
    app.addSettingsListener(twice.handle());

    dataengine::AppSettings changed = before;
    changed.autosave = false;
    changed.database_paths = {L"/d/a.fwx"};
    app.applySettings(changed, true);
    EXPECT_EQ(twice.told + once.told, 0);
    EXPECT_FALSE(app.getSettings().autosave);
    EXPECT_EQ(app.getSettings().database_paths, changed.database_paths);

    app.applySettings(changed, false);
    // Two registrations bring two messages from one call, and both are in by the time
    // applySettings returns, as no event loop runs in between.
    EXPECT_EQ(twice.told, 2);
    EXPECT_EQ(once.told, 1);
    EXPECT_FALSE(twice.seenAutosave) << "listeners read the new settings";

    app.removeSettingsListener(twice.handle());
    app.applySettings(before, false);
    // The removal took one of the two registrations, so this apply adds one to each count: 2 to 3
    // and 1 to 2.
    EXPECT_EQ(twice.told, 3);
    EXPECT_EQ(once.told, 2);
    app.removeSettingsListener(twice.handle());
    app.removeSettingsListener(once.handle());
    // This second removal finds nothing registered and must do no harm. The sum below then stays
    // at 3 + 2 = 5.
    app.removeSettingsListener(once.handle());
    app.applySettings(before, false);
    EXPECT_EQ(twice.told + once.told, 5);
}

TEST(BrindleAppSettings, TheSettingsFileLiesInTheUserDataFolder)
{
    const std::wstring folder = getUserDataFolder();
    EXPECT_EQ(folder, QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")).toStdWString() + L"/Fernwick");
    EXPECT_EQ(BrindleApp::instance()->getSettingsPath(), folder + L"/Fernwick.xml");
}

// Each kind of exception escaping a handler: its text in an error box, its line in the log, exit code 1.
TEST(BrindleAppGuard, AnEscapingExceptionIsShownLoggedAndEndsTheProgramWithOne)
{
    struct Case {
        const char* kind;
        std::string text;
    };
    const Case cases[] = {
        {"zrdb", "Database exception occured. The application will close (database is locked)."},
        {"zr", "Critical exception occured. The application will close (Entity::setFields: list of fields is "
               "invalid!)."},
        {"std", "Unknown exception occured. The application will close."},
        {"int", "Unknown exception occured. The application will close."},
    };
    for (const Case& c : cases) {
        shelltest::ProgramRun run(QCoreApplication::applicationFilePath().toStdString());
        const shelltest::ProgramResult result = run.run({QStringLiteral("--guard-probe"), QString(c.kind)});
        ASSERT_TRUE(result.finished) << c.kind;
        EXPECT_EQ(result.exitCode, 1) << c.kind << "\n" << result.output.toStdString();
        // The newline is part of the search, so the text must end its line and a longer message
        // would not match.
        EXPECT_NE(result.output.toStdString().find("BOX 3: " + c.text + "\n"), std::string::npos)
            << c.kind << "\n" << result.output.toStdString();
        const std::string log = run.logText();
        EXPECT_NE(log.find(" ERROR] " + c.text + "\n"), std::string::npos) << log;
        EXPECT_EQ(log.find("Logging ended."), std::string::npos) << "the usual shut-down does not run";
    }
}

} // namespace
