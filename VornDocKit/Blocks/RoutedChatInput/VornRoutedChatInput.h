#pragma once
// The routed composer: a row of mode chips, the field and send button in their well, and the line naming
// the endpoint a send would post to. The reader can type and pick a chip in any document; only a host's
// `onSend` hears a send. The draft and the chosen chip live as long as the view.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/RoutedChatInput/VornRoutedChatInputStyle.h"

#include <QWidget>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QLineEdit;

namespace VornDocKit {

class VornRoutedChatInput : public QWidget, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    struct Props {
        QString action;
        std::optional<QString> placeholder;
        QStringList modes;
        VornRoutedChatInputStyle::OnSend onSend;
    };

    explicit VornRoutedChatInput(Props props = {}, QWidget* parent = nullptr);

    // Keeps the draft and the raw chip position.
    void setProps(Props props);
    const Props& props() const { return props_; }
    VornRoutedChatInputStyle style() const;
    int selectedIndex() const { return selectedIndex_; }
    void choose(int index);

    QList<QAbstractButton*> chips() const { return chips_; }
    QLineEdit* field() const { return field_; }
    QAbstractButton* sendButton() const { return send_; }
    QWidget* well() const { return well_; }
    QLabel* stateRow() const { return state_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }
    QString accessibleLabel() const override { return style().accessibilityLabel; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyStyle();
    void rebuildChips(const QStringList& modes);
    void send();
    void returnPressed();

    Props props_;
    int selectedIndex_ = 0;
    QStringList builtModes_;
    QWidget* chipRow_;
    QHBoxLayout* chipLayout_;
    QList<QAbstractButton*> chips_;
    QWidget* well_;
    QLineEdit* field_;
    QAbstractButton* send_;
    QLabel* state_;
};

} // namespace VornDocKit
