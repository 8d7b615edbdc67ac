#pragma once
// The compose step of choosing people: the head (person glyph, heading, the mode as a chip, the registry's
// name), a chip field to type entries into, three skeleton rows standing for what a host would resolve,
// and the submit button, live only where a host wired `onSubmit`. Nothing typed reaches the host.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/RecipientPicker/VornRecipientPickerStyle.h"

#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;

namespace VornDocKit {

class VornBadgeChip;
class VornChipInput;
class VornDocLineLimitedText;

class VornRecipientPicker : public QWidget {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> source;
        VornRecipientMode mode = VornRecipientMode::single;
        // Shown by the gallery, never followed by the view.
        std::optional<QString> onSubmitAction;
        std::function<void()> onSubmit;
    };

    explicit VornRecipientPicker(Props props, QWidget* parent = nullptr);
    // One recipient, no registry, not wired.
    VornRecipientPicker();

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornRecipientPickerStyle style() const;

    QWidget* head() const { return head_; }
    QLabel* heading() const { return heading_; }
    VornBadgeChip* modeChip() const { return modeChip_; }
    VornDocLineLimitedText* sourceText() const { return source_; }
    VornChipInput* chipField() const { return field_; }
    QList<QWidget*> skeletonRows() const { return rows_; }
    QAbstractButton* submitButton() const { return submit_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyStyle();

    Props props_;
    QWidget* head_;
    QLabel* heading_;
    VornBadgeChip* modeChip_;
    VornDocLineLimitedText* source_;
    VornChipInput* field_;
    QList<QWidget*> rows_;
    QAbstractButton* submit_;
};

} // namespace VornDocKit
