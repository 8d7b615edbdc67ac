#pragma once
// The binding card: the source wired to the target in the head, one row per event and the action it
// names, or "No events". Every row is state, nothing is a control. The card is a container labelled
// "Binding <source> to <target> — <count>", each row an element of its own ("change: refresh").
#include "VornDocKit/Blocks/Binding/VornBindingStyle.h"
#include "VornDocKit/Primitives/VornDocAccessibleGroup.h"

namespace VornDocKit {

class VornBinding : public VornDocAccessibleGroup {
    Q_OBJECT
public:
    struct Props {
        QString source;
        QString target;
        QList<VornBindingEvent> events;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornBinding(Props props = {}, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornBindingStyle style() const { return VornBindingStyle::resolve(props_.source, props_.target, props_.events); }
    // The head ("binding.head") and the event rows ("binding.row") or the empty line ("binding.empty").
    QWidget* head() const { return head_; }
    QList<QWidget*> rows() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    Props props_;
    QWidget* head_ = nullptr;
    QWidget* body_ = nullptr;
};

} // namespace VornDocKit
