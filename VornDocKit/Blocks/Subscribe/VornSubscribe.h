#pragma once
// A newsletter sign-up card: an optional pitch, an address field with a Subscribe button beside it, and
// a muted caption naming where the page's web form would post. It never contacts that address: a
// submitted address is handed, trimmed, to the host's callback, and the card keeps what was typed.
#include "VornDocKit/Blocks/Subscribe/VornSubscribeStyle.h"
#include "VornDocKit/Primitives/VornDocCard.h"
#include "VornDocKit/Primitives/VornHandButton.h"

#include <functional>

class QLineEdit;

namespace VornDocKit {

class VornDocProseText;
class VornDocSelectableLine;

// The Subscribe button: white words on the accent, drawn faint while it cannot submit.
class VornSubscribeButton final : public VornHandButton, public Platform::ViewKit::AccessibleControl {
public:
    explicit VornSubscribeButton(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // The opacity it is drawn at now.
    double drawnOpacity() const;

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override { return VornSubscribeStyle::buttonLabel; }

protected:
    void paintEvent(QPaintEvent*) override;
};

class VornSubscribe : public VornDocCard {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> action;
        std::optional<QString> placeholder;
        QString content;
        std::function<void(const QString& address)> onSubmit;
    };

    explicit VornSubscribe(Props props, QWidget* parent = nullptr);
    // A new document keeps what was typed.
    void setProps(Props props);
    const Props& props() const { return props_; }

    VornSubscribeStyle style() const { return VornSubscribeStyle::resolve(props_.action, props_.placeholder, props_.content); }
    // The typed text, as the field holds it.
    QString email() const;
    // Hands the trimmed address to the callback; a blank field does nothing.
    void submit();

    VornDocProseText* pitch() const { return pitch_; }
    QLineEdit* field() const { return field_; }
    VornSubscribeButton* button() const { return button_; }
    QWidget* caption() const { return caption_; }

private:
    void rebuild();

    Props props_;
    QString typed_;
    VornDocProseText* pitch_ = nullptr;
    QLineEdit* field_ = nullptr;
    VornSubscribeButton* button_ = nullptr;
    QWidget* caption_ = nullptr;
};

} // namespace VornDocKit
