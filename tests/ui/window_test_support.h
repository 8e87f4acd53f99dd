#pragma once

// Small helpers for the window's tests: reaching its controls, and acting inside a modal
// window (a message box, the Open dialog) while the code under test waits in its event loop.

#include "ui/qt/main_window.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

namespace velquist::test {

template <typename Control> Control& control(MainWindow& window, const char* name) {
    auto* found = window.findChild<Control*>(QString::fromLatin1(name));
    if (found == nullptr) {
        qFatal("the window has no control named %s", name);
    }
    return *found;
}

inline QComboBox& box(MainWindow& window, const char* name) {
    return control<QComboBox>(window, name);
}

inline QPushButton& button(MainWindow& window, const char* name) {
    return control<QPushButton>(window, name);
}

inline QStringList items(const QComboBox& box) {
    QStringList texts;
    for (int i = 0; i < box.count(); ++i) {
        texts << box.itemText(i);
    }
    return texts;
}

// Runs `action` on the next modal window that opens, from inside its event loop. The action
// must close it. Gives up quietly after a few seconds, so a missing window fails the test's
// own checks instead of hanging it.
inline void whenModalOpens(std::function<void(QWidget&)> action) {
    auto* poll = new QTimer(qApp);
    auto waited = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, waited, action = std::move(action)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal->isVisible()) {
            poll->stop();
            poll->deleteLater();
            action(*modal);
        } else if (++*waited > 500) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start(10);
}

} // namespace velquist::test
