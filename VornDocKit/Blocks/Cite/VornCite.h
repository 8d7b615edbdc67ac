#pragma once
// A citation: in a document the definition draws nothing and takes no space; the compact chip (a quote
// glyph in the accent beside the formatted line, on the document card colour) is there for hosts.
#include "VornDocKit/Blocks/Cite/VornCiteStyle.h"
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Primitives/VornDocCollapsingView.h"

namespace VornDocKit {

class VornDocProseText;
class VornDocSymbolMark;

class VornCite : public VornDocCollapsingView, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    struct Props {
        QString key;
        QString formatted;
        VornCiteVariant variant = VornCiteVariant::definition;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornCite(Props props, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornCiteStyle style() const { return VornCiteStyle::resolve(props_.key, props_.formatted, props_.variant); }
    VornDocProseText* textView() const { return text_; }
    VornDocSymbolMark* glyph() const { return glyph_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return style().label; }
    // The chip is one element: its glyph and line are read once, in the label.
    bool accessibleChildrenHidden() const override { return true; }

protected:
    bool drawsNothing() const override { return !style().draws; }
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    Props props_;
    VornDocSymbolMark* glyph_;
    VornDocProseText* text_ = nullptr;
};

} // namespace VornDocKit
