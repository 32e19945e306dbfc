/*
 * Drives the settings sheet through its own buttons and check boxes and compares three things: the
 * program's settings, the sheet's working copy and the number of change messages sent out. The
 * fixture keeps a copy of the settings, shows the sheet and puts the settings back afterwards. A
 * changed control reaches the Apply button only after idle() has run, so the tests call it between
 * a click and a look at that button. Dialogs opened by a click are given their answer beforehand.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QFrame>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <filesystem>

#include "common/UTF8Conversion.h"
#include "dataengine/AppServices.h"
#include "platform/MessageWindow.h"
#include "platform/WindowMessages.h"
#include "shell/BrindleApp.h"
#include "shell/settings/ColorsPage.h"
#include "shell/settings/GeneralPage.h"
#include "shell/settings/PreviewPage.h"
#include "shell/settings/SettingsDlg.h"
#include "tests/support/ControlsFit.h"
#include "tests/support/GuiTestApp.h"
#include "tests/support/WhenModal.h"

using settings::SettingsDlg;

namespace {

// Counts the settings-changed messages. It is registered by its window handle for exactly as long
// as it lives, so the program is not left with the handle of a destroyed window.
class SettingsListener : public zrplatform::MessageWindow {
public:
    SettingsListener() { BrindleApp::instance()->addSettingsListener(handle()); }
    ~SettingsListener() override { BrindleApp::instance()->removeSettingsListener(handle()); }
    zrplatform::LRESULT handleMessage(zrplatform::UINT message, zrplatform::WPARAM, zrplatform::LPARAM) override
    {
        if (message == zrplatform::WM_APP_SETTINGS_CHANGED)
            ++told;
        return 0;
    }
    int told = 0;
};

class SettingsDlgTest : public ::testing::Test {
protected:
    SettingsDlgTest() : original(dataengine::getSettings()), settingsFile(zrcommon::toUTF8(BrindleApp::instance()->getSettingsPath()))
    {
        sheet.show();
        QCoreApplication::processEvents();
    }
    // The settings belong to the whole program, so what a test applied is undone here. The
    // listener is still alive at this point and may be told once more, after the test has made its
    // checks.
    ~SettingsDlgTest() override { applySettings(original, true); }

    // The sheet's idle moment: the pages are written back and Apply follows the changes.
    void idle()
    {
        QCoreApplication::processEvents();
        sheet.onKickIdle();
    }
    template <class Page>
    Page* showPage(int index)
    {
        sheet.tabWidget()->setCurrentIndex(index);
        QCoreApplication::processEvents();
        // Null when the page at that index is of another type.
        return dynamic_cast<Page*>(sheet.getPage(index));
    }
    // Answers the colour dialog that the next click opens.
    void chooseColourWhenAsked(const QColor& colour, bool ok)
    {
        // Captured by value, because the dialog opens after this function has returned. The colour
        // is set even when the dialog is then rejected, so a cancelled choice really has a
        // different colour to discard.
        fwktest::whenModal<QColorDialog>([colour, ok](QColorDialog* dialog) {
            dialog->setCurrentColor(colour);
            ok ? dialog->accept() : dialog->reject();
        });
    }

    // Copied before the sheet is built, since members are initialised in the order they are
    // declared.
    dataengine::AppSettings original;
    std::filesystem::path settingsFile;
    SettingsListener listener;
    SettingsDlg sheet;
};

TEST_F(SettingsDlgTest, OkWithoutChangesStillAppliesWritesAndTells)
{
    // Removed first, so that finding the file afterwards proves that OK wrote it, though nothing
    // was changed and Apply was off.
    std::filesystem::remove(settingsFile);
    EXPECT_FALSE(sheet.applyButton()->isEnabled());
    fwktest::grabWidget(sheet, "settings-general");
    QTest::mouseClick(sheet.okButton(), Qt::LeftButton);
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_TRUE(std::filesystem::exists(settingsFile));
    EXPECT_EQ(listener.told, 1);
}

TEST_F(SettingsDlgTest, EveryPageFitsAndTheSheetKeepsOneSizeAcrossTabs)
{
    fwktest::expectEveryTabFitsInOneSize(*sheet.tabWidget(), "settings-tab", 3);
}

TEST_F(SettingsDlgTest, ApplyFollowsTheComparedSettings)
{
    auto* general = showPage<settings::GeneralPage>(0);
    QCheckBox* autosave = general->checkBox(1080);
    ASSERT_NE(autosave, nullptr);
    EXPECT_EQ(general->checkBox(1012)->text(), "Start at login");
    EXPECT_EQ(autosave->isChecked(), original.autosave);
    autosave->click();
    idle();
    EXPECT_TRUE(sheet.applyButton()->isEnabled());
    QTest::mouseClick(sheet.applyButton(), Qt::LeftButton);
    // Compared with the negated original, so the test works whichever value the setting starts
    // with.
    EXPECT_EQ(dataengine::getSettings().autosave, !original.autosave);
    EXPECT_EQ(listener.told, 1);
    // Apply goes off again only at the next idle moment, when the pages match the settings just
    // applied.
    idle();
    EXPECT_FALSE(sheet.applyButton()->isEnabled());

    // Decrypting files is not compared: Apply stays off, but OK applies it.
    auto* preview = showPage<settings::PreviewPage>(1);
    QCheckBox* decrypt = preview->checkBox(1084);
    ASSERT_NE(decrypt, nullptr);
    decrypt->click();
    idle();
    EXPECT_FALSE(sheet.applyButton()->isEnabled());
    fwktest::grabWidget(sheet, "settings-preview");
    QTest::mouseClick(sheet.okButton(), Qt::LeftButton);
    EXPECT_EQ(dataengine::getSettings().decrypt_files_automatically, !original.decrypt_files_automatically);
}

TEST_F(SettingsDlgTest, ChosenColourShowsAndEnablesApplyButCancelKeepsTheProgramsColour)
{
    auto* colours = showPage<settings::ColorsPage>(2);
    chooseColourWhenAsked(QColor(10, 20, 30), true);
    QTest::mouseClick(colours->selectButton(1077), Qt::LeftButton);
    // The sheet's copy takes the colour as soon as the dialog is accepted, before idle() has run.
    EXPECT_EQ(sheet.getSettingsCopy().filter_mode_color.toCOLORREF(), zrplatform::RGB(10, 20, 30));
    EXPECT_EQ(colours->swatch(1079)->palette().color(QPalette::Window), QColor(10, 20, 30));
    idle();
    EXPECT_TRUE(sheet.applyButton()->isEnabled());
    const QImage grab = fwktest::grabWidget(sheet, "settings-colors");
    EXPECT_FALSE(grab.isNull());

    // A cancelled colour dialog changes nothing.
    chooseColourWhenAsked(QColor(200, 0, 0), false);
    QTest::mouseClick(colours->selectButton(1075), Qt::LeftButton);
    EXPECT_TRUE(sheet.getSettingsCopy().forms_color == original.forms_color);

    QTest::mouseClick(sheet.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    // The sheet's copy held 10, 20, 30, but Cancel drops it: the program keeps its old colour and
    // no listener is told.
    EXPECT_TRUE(dataengine::getSettings().filter_mode_color == original.filter_mode_color);
    EXPECT_EQ(listener.told, 0);
}

} // namespace
