#pragma once
// Mouse gestures for hand-drawn controls: QTest presses and releases, and moves that carry the held
// buttons and modifiers (QTest's own move event carries no modifiers).
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

namespace mouse {

inline void send(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held,
                 Qt::KeyboardModifiers modifiers = {}) {
    QMouseEvent event(type, at, w->mapToGlobal(at), button, held, modifiers);
    QCoreApplication::sendEvent(w, &event);
}

inline void press(QWidget* w, QPointF at, Qt::KeyboardModifiers m = {}) {
    send(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, m);
}
inline void move(QWidget* w, QPointF at, Qt::KeyboardModifiers m = {}) {
    send(w, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton, m);
}
inline void release(QWidget* w, QPointF at, Qt::KeyboardModifiers m = {}) {
    send(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, m);
}
inline void drag(QWidget* w, QPointF from, QPointF by, Qt::KeyboardModifiers m = {}) {
    press(w, from, m);
    move(w, from + by, m);
    release(w, from + by, m);
}
inline void doubleClick(QWidget* w, QPointF at) {
    QTest::mouseDClick(w, Qt::LeftButton, {}, at.toPoint());
}

}  // namespace mouse
