#pragma once
// The composer well drawn from plain values: a one-line field with its prompt and a send button beside
// it, in the document's themed well or as the Mac composer capsule. A bound composer hands the trimmed
// draft to `onSubmit` on Return or the button and empties itself; an unbound one only lets the reader
// type (the button empties it, Return keeps it). The draft lives as long as the view.
#include "VornDocKit/Blocks/ChatInput/VornChatInputStyle.h"

#include <QWidget>

class QAbstractButton;
class QHBoxLayout;
class QLineEdit;

namespace VornDocKit {

class VornChatInput : public QWidget {
    Q_OBJECT
public:
    using Submit = std::function<void(const QString& text)>;
    struct Props {
        std::optional<QString> placeholder;
        std::optional<QString> action;
        VornChatInputArm arm = VornChatInputArm::standard;
        bool isEnabled = true;
        Submit onSubmit;
    };

    explicit VornChatInput(Props props, QWidget* parent = nullptr);
    // The fallback well: "Message…", no action, the standard arm, enabled and unbound.
    VornChatInput();

    // Keeps the draft: a host that binds, arms or changes the look mid-typing loses nothing.
    void setProps(Props props);
    const Props& props() const { return props_; }
    VornChatInputStyle style() const;

    QLineEdit* field() const { return field_; }
    QAbstractButton* sendButton() const { return send_; }
    // The well behind the field: its painted shape fills this widget.
    QWidget* well() const { return well_; }
    QString draft() const;

private:
    void applyStyle();
    void send();
    void returnPressed();

    Props props_;
    QHBoxLayout* row_;
    QWidget* well_;
    QLineEdit* field_;
    QAbstractButton* send_;
    std::optional<VornChatInputArm> builtArm_;
};

} // namespace VornDocKit
