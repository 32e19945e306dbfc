#include "zrgui/ZRMessageBox.h"

#include "tests/support/GuiTestApp.h"
#include "tests/support/ShownText.h"
#include "tests/support/WhenModal.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Seen {
    QString shown;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Answers the next box by clicking `answer`, or with Escape for NoButton; records the text as read out to the
// user (markup that was laid out is gone from it) and the default button.
std::shared_ptr<Seen> answerNextBox(QMessageBox::StandardButton answer)
{
    auto seen = std::make_shared<Seen>();
    fwktest::whenModal<QMessageBox>([seen, answer](QMessageBox* box) {
        seen->shown = fwktest::shownText(box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")));
        seen->defaultButton = box->standardButton(box->defaultButton());
        if (answer == QMessageBox::NoButton)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(answer)->click();
    });
    return seen;
}

} // namespace

TEST(ZRMessageBox, ShowsItsTextAsWrittenAndAnswersTheButtonChosen)
{
    fwktest::guiTestApp();
    const QString text = QStringLiteral("<b>Total</b> could not be stored.\n<table><tr><td>x");
    const struct {
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
        QMessageBox::StandardButton answer;
        QMessageBox::StandardButton expectedDefault;
        QMessageBox::StandardButton result;
    } cases[] = {
        {QMessageBox::Ok, QMessageBox::NoButton, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok},
        // As QMessageBox::question: only a button of the accepting role is made the default by itself.
        {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::NoButton, QMessageBox::NoButton,
         QMessageBox::NoButton, QMessageBox::Cancel},
        {QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QMessageBox::Yes, QMessageBox::No, QMessageBox::Yes},
    };
    for (const auto& c : cases) {
        const auto seen = answerNextBox(c.answer);
        EXPECT_EQ(zrgui::showMessageBox(nullptr, QMessageBox::Warning, QStringLiteral("Fernwick"), text, c.buttons,
                                        c.defaultButton),
                  c.result);
        EXPECT_EQ(seen->shown, text);
        EXPECT_EQ(seen->defaultButton, c.expectedDefault);
    }
}
