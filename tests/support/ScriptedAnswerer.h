#pragma once
// Answers each modal message box with the next button of a script (its escape button once the script has
// ended), recording title, text, icon and buttons; a modal dialog that is not a message box goes to the handler.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

#include <deque>
#include <functional>

namespace fwktest {

class ScriptedAnswerer {
public:
    explicit ScriptedAnswerer(std::deque<QMessageBox::StandardButton> script = {},
                              std::function<void(QDialog*)> dialogHandler = {})
        : m_Script(std::move(script)), m_DialogHandler(std::move(dialogHandler))
    {
        m_Timer.setInterval(10);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] { answerModal(); });
        m_Timer.start();
    }

    QStringList titles;
    QStringList texts;
    QList<QMessageBox::Icon> icons;
    QList<QMessageBox::StandardButtons> buttons;

private:
    void answerModal()
    {
        QWidget* modal = QApplication::activeModalWidget();
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr) {
            if (auto* dialog = qobject_cast<QDialog*>(modal); dialog != nullptr && m_DialogHandler)
                m_DialogHandler(dialog);
            return;
        }
        titles.append(box->windowTitle());
        texts.append(box->text());
        icons.append(box->icon());
        buttons.append(box->standardButtons());
        QAbstractButton* button = box->escapeButton();
        if (!m_Script.empty()) {
            button = box->button(m_Script.front());
            m_Script.pop_front();
        }
        if (button != nullptr)
            button->click();
        else
            box->done(QMessageBox::Ok);
    }

    std::deque<QMessageBox::StandardButton> m_Script;
    std::function<void(QDialog*)> m_DialogHandler;
    QTimer m_Timer;
};

} // namespace fwktest
