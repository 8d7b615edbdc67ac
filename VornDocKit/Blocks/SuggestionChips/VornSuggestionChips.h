#pragma once
// The suggestion chips' affordance: the kit's placard with a light bulb, "Suggestions" and the bound
// stream, over a footnote with the shape of the bound row. Display only; it reads as one element.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/SuggestionChips/VornSuggestionChipsStyle.h"

#include <QWidget>

namespace VornDocKit {

class VornDocFootnote;

class VornSuggestionChips : public QWidget, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> source;
        std::optional<qint64> max;
        bool dismissible;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornSuggestionChips(Props props, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornSuggestionChipsStyle style() const { return VornSuggestionChipsStyle::resolve(props_.source, props_.max, props_.dismissible); }
    VornDocChromeEmptyState* placard() const { return placard_; }
    VornDocFootnote* footnote() const { return footnote_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return style().accessibilityLabel; }
    bool accessibleChildrenHidden() const override { return true; }

private:
    void refresh();

    Props props_;
    VornDocChromeEmptyState* placard_ = nullptr;
    VornDocFootnote* footnote_;
};

} // namespace VornDocKit
