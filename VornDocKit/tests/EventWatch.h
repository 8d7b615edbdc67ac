#pragma once
// Calls `seen` with every event the application delivers while it lives: a test's view of what a widget
// is asked in the middle of another call (a child's show during its parent's rebuild).
#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <functional>
#include <utility>

class EventWatch final : public QObject {
public:
    explicit EventWatch(std::function<void(QObject*, QEvent*)> seen) : seen_(std::move(seen)) { QCoreApplication::instance()->installEventFilter(this); }
    ~EventWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        seen_(watched, event);
        return false;
    }

private:
    std::function<void(QObject*, QEvent*)> seen_;
};
