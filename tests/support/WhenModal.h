#pragma once
// Answering the next modal dialog of a GUI test as a user would, once it is up.
#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace fwktest {

namespace detail {

// Dialogs whose answer is running (it may run a nested event loop): no other answer takes them meanwhile.
inline QList<QPointer<QWidget>>& dialogsInHand()
{
    static QList<QPointer<QWidget>> inHand;
    return inHand;
}

inline bool isInHand(QWidget* widget)
{
    return dialogsInHand().contains(QPointer<QWidget>(widget));
}

inline QString describeModal(QWidget* modal)
{
    if (modal == nullptr)
        return QStringLiteral("none");
    QString text = QString::fromLatin1(modal->metaObject()->className()) + QStringLiteral(" \"") +
                   modal->windowTitle() + QLatin1Char('"');
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        text += QStringLiteral(": ") + box->text();
    return text;
}

// A modal nobody answers would hang the test in its event loop: it is closed, the test fails instead.
inline void closeUnanswered(QWidget* modal)
{
    if (modal == nullptr || isInHand(modal))
        return;
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}

} // namespace detail

// Once the next modal widget of that type is active, hands it to `action`, which answers it as a user would.
// Answers wait in the order they were asked for. The flag tells whether it came. An answer still waiting when
// its test ends is dropped; one that waits longer than the limit (20 s unless given) fails the test.
template <class Dialog = QWidget, class Action>
std::shared_ptr<bool> whenModal(Action action, std::chrono::seconds limit = std::chrono::seconds(20))
{
    auto seen = std::make_shared<bool>(false);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QDeadlineTimer deadline(limit);
    auto* poll = new QTimer(QCoreApplication::instance());
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, seen, test, deadline, action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (::testing::UnitTest::GetInstance()->current_test_info() != test) {
            poll->stop();
            poll->deleteLater();
            return;
        }
        auto* dialog = qobject_cast<Dialog*>(modal);
        if (dialog == nullptr || detail::isInHand(dialog)) {
            if (!deadline.hasExpired())
                return;
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << "no modal " << Dialog::staticMetaObject.className() << " came up; the active modal is "
                          << detail::describeModal(modal).toStdString();
            detail::closeUnanswered(modal);
            return;
        }
        poll->stop();
        poll->deleteLater();
        *seen = true;
        const QPointer<QWidget> held(dialog);
        detail::dialogsInHand().append(held);
        action(dialog);
        // The answer may have deleted the dialog: its entry is then null.
        detail::dialogsInHand().removeAll(held);
        detail::dialogsInHand().removeAll(QPointer<QWidget>());
    });
    poll->start();
    return seen;
}

struct BoxSeen {
    bool shown = false;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// When the next modal message box comes up: records its text and icon and presses the button.
inline std::shared_ptr<BoxSeen> answerNextBox(QMessageBox::StandardButton button)
{
    auto seen = std::make_shared<BoxSeen>();
    whenModal<QMessageBox>([seen, button](QMessageBox* box) {
        seen->shown = true;
        seen->text = box->text();
        seen->icon = box->icon();
        if (QAbstractButton* pressed = box->button(button)) {
            pressed->click();
            return;
        }
        ADD_FAILURE() << "the box has no such button: " << box->text().toStdString();
        box->reject();
    });
    return seen;
}

} // namespace fwktest
