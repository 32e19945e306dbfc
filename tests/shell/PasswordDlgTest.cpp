/*
 * Drives the password dialog with real key and mouse events against a SHA-256 hash computed in the
 * test. The fixture's one secret mixes Latin letters, a euro sign and a Chinese character, so the
 * encoding hashed decides whether it passes. One test hashes its UTF-8 bytes and expects
 * acceptance, the other its Latin-1 bytes and expects the error box. Both check that the edit
 * field is empty once the dialog has closed.
 */
#include "shell/PasswordDlg.h"

#include "tests/support/GuiTestApp.h"
#include "tests/support/ScriptedAnswerer.h"
#include "tests/support/ShownText.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PasswordDlgTest : public fwktest::GuiTest {
protected:
    // The size is passed along with the bytes, so the hash covers exactly the encoded form. The
    // secret has 11 characters but 17 bytes in UTF-8, and it is the 17 that count.
    static zrcrypt::ZRSHA256 hashOf(const QByteArray& utf8)
    {
        zrcrypt::ZRSHA256 hash;
        hash.calculate(reinterpret_cast<const unsigned char*>(utf8.constData()), static_cast<int>(utf8.size()));
        return hash;
    }
    static QPushButton* okButton(PasswordDlg& dialog)
    {
        return dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    }
    // Types any characters, also those that have no key of their own.
    static void type(QWidget* widget, const QString& text)
    {
        // The key code is a placeholder; the edit field inserts the text carried by the event.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    void open(PasswordDlg& dialog)
    {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }

    const QString secret = QStringLiteral("p\u00e4ssw\u00f6rd \u20ac\u4e2d");
};

// The database's name is shown as it stands on disk, markup and all.
TEST_F(PasswordDlgTest, NonAsciiPasswordIsVerifiedInItsUtf8Form)
{
    const QString name = QStringLiteral("<b>Contacts</b>");
    PasswordDlg dialog(hashOf(secret.toUtf8()), name);
    open(dialog);
    QStringList shown;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        shown.append(fwktest::shownText(label));
    EXPECT_TRUE(shown.contains(name)) << shown.join(QLatin1Char('|')).toStdString();
    // The answerer has to exist before the click, so that a message box raised by it is recorded.
    fwktest::ScriptedAnswerer boxes;
    type(dialog.passwordEdit(), secret);
    fwktest::grabWidget(dialog, QStringLiteral("password_typed"));
    QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(dialog.getPassword(), secret.toStdWString());
    EXPECT_TRUE(dialog.passwordEdit()->text().isEmpty());
}

// The letter ä is one byte in Latin-1 and two in UTF-8, so the two hashes differ although the
// typed text is the same.
TEST_F(PasswordDlgTest, WrongPasswordShowsTheBoxSelectsTheTextAndStays)
{
    // The same characters in another encoding do not pass either.
    PasswordDlg dialog(hashOf(secret.toLatin1()), QStringLiteral("Contacts"));
    open(dialog);
    fwktest::ScriptedAnswerer boxes;
    type(dialog.passwordEdit(), secret);
    QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("The password is incorrect!")});
    // value(0) gives a default icon when no box appeared, so the check fails instead of reading
    // past the end.
    EXPECT_EQ(boxes.icons.value(0), QMessageBox::Critical);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.passwordEdit()->text(), secret);
    EXPECT_EQ(dialog.passwordEdit()->selectionStart(), 0);
    // With the whole text selected, the next attempt overwrites the wrong one.
    EXPECT_EQ(dialog.passwordEdit()->selectionLength(), secret.size());
    EXPECT_TRUE(dialog.getPassword().empty());

    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.getPassword().empty());
    EXPECT_TRUE(dialog.passwordEdit()->text().isEmpty());
}

} // namespace
