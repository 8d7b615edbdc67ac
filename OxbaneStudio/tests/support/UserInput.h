#pragma once
// Input as a person gives it: a click where a widget stands, delivered to its window so that Qt
// routes it to whatever lies under the pointer (a text editor's viewport, a combo box's line edit),
// and keys to the window that has the keyboard, which hands them to its focus widget. A test that
// hands a key to a widget of its own choosing skips the routing where focus faults live.
#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace user {

// The native window a widget is drawn in.
inline QWindow* windowOf(const QWidget* widget) {
    return widget->window()->windowHandle();
}

// A left click at `at` in `widget`'s coordinates (its centre when not given), through its window.
inline void click(const QWidget* widget, QPoint at = QPoint(-1, -1)) {
    ASSERT_TRUE(widget->isVisible()) << widget->objectName().toStdString() << " is not on screen";
    QWindow* window = windowOf(widget);
    ASSERT_NE(window, nullptr);
    if (at == QPoint(-1, -1)) at = widget->rect().center();
    const QPoint inWindow = widget->mapTo(widget->window(), at);
    QTest::mouseClick(window, Qt::LeftButton, {}, inWindow);
}

// The window the keyboard goes to: the application's focus window.
inline QWindow* keyboardWindow() { return QGuiApplication::focusWindow(); }

// One key, pressed and released, to the window that has the keyboard.
inline void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QWindow* window = keyboardWindow();
    ASSERT_NE(window, nullptr) << "no window has the keyboard";
    QTest::keyClick(window, key, modifiers);
}

// Each character of `text` as a key press, to the window that has the keyboard.
inline void type(const QString& text) {
    QWindow* window = keyboardWindow();
    ASSERT_NE(window, nullptr) << "no window has the keyboard";
    for (const QChar c : text) {
        const char ascii = c.toLatin1();
        ASSERT_TRUE(ascii >= ' ' && ascii < 127) << "type() takes printable ASCII";
        QTest::keyClick(window, ascii);
    }
}

}  // namespace user
