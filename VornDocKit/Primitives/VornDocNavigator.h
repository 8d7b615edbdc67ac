#pragma once
// The kit's one outward request: a document link that starts with a slash asks the host to go to that
// route inside its own document space. Nothing in the kit listens; the hosting application connects to
// `navigate` and decides what the route means.
#include <QObject>
#include <QString>

namespace VornDocKit {

class VornDocNavigator final : public QObject {
    Q_OBJECT
public:
    // The process-wide navigator, made on first use; lives on the main thread.
    static VornDocNavigator& shared();

signals:
    void navigate(const QString& route);

private:
    VornDocNavigator() = default;
};

}  // namespace VornDocKit
