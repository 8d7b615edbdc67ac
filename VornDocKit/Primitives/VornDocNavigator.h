#pragma once
// The kit's one outward request: a document link that starts with a slash asks the host to go to that
// route inside its own document space. Nothing in the kit listens; the hosting application connects to
// `navigate` and decides what the route means.
#include <QObject>
#include <QString>

#include <optional>

namespace VornDocKit {

class VornDocNavigator final : public QObject {
    Q_OBJECT
public:
    // The process-wide navigator, made on first use; lives on the main thread.
    static VornDocNavigator& shared();

    // The route an authored action names: its text trimmed of white space and line breaks, when that
    // starts with a slash; none for every other action.
    static std::optional<QString> route(const std::optional<QString>& action);
    // Asks for `route` from the event loop, so that a host that replaces the document when it hears the
    // route never deletes the control whose key press or click is still being handled.
    static void post(const QString& route);

signals:
    void navigate(const QString& route);

private:
    VornDocNavigator() = default;
};

}  // namespace VornDocKit
