#pragma once
// One quotation as a card: an opening quote mark in the document's accent, the quote in italics, and one
// attribution line of the author, the role and the company. No avatar, rating or link.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/Testimonial/VornTestimonialStyle.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace VornDocKit {

class VornDocProseText;
class VornDocSymbolMark;
struct VornDocAttributedText;

class VornTestimonial : public QWidget, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    struct Props {
        QString text;
        std::optional<QString> author;
        std::optional<QString> role;
        std::optional<QString> company;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornTestimonial(Props props, QWidget* parent = nullptr);
    void setProps(Props props);
    const Props& props() const { return props_; }

    VornTestimonialStyle style() const { return VornTestimonialStyle::resolve(props_.author, props_.role, props_.company); }
    // Hard-wrapped lines joined, then inline Markdown (plain when it will not read).
    static VornDocAttributedText attributed(const QString& text);

    VornDocSymbolMark* mark() const { return mark_; }
    VornDocProseText* quoteText() const { return quote_; }
    QLabel* attributionLabel() const { return attribution_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // One element of the mark, the quote and the attribution.
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override;
    bool accessibleChildrenHidden() const override { return true; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void rebuild();

    Props props_;
    QVBoxLayout* column_;
    VornDocSymbolMark* mark_ = nullptr;
    VornDocProseText* quote_ = nullptr;
    QLabel* attribution_ = nullptr;
};

} // namespace VornDocKit
