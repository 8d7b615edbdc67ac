#pragma once
// The style card: a quiet head (palette, "Style", the count) over one row per authored override (the
// key in a fixed column, a swatch beside a hex colour, the value monospaced), or a line saying none is
// authored. It lists overrides; applying them is the document theme's business, and the card itself
// does not read the theme.
#include "VornDocKit/Blocks/Style/VornStyleTable.h"
#include "VornDocKit/Primitives/VornDocCard.h"

namespace VornDocKit {

class VornDocSwatchRows;

class VornStyle : public VornDocCard {
    Q_OBJECT
public:
    struct Props {
        QList<VornStyleProperty> properties;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornStyle(Props props, QWidget* parent = nullptr);
    explicit VornStyle(QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornStyleTable table() const { return VornStyleTable::resolve(props_.properties); }

    VornDocCardHead* head() const { return head_; }
    QLabel* emptyLine() const { return empty_; }
    // The overrides' lines, absent when none is authored.
    VornDocSwatchRows* rows() const { return rows_; }

private:
    void refresh();

    Props props_;
    VornDocCardHead* head_ = nullptr;
    QLabel* empty_ = nullptr;
    VornDocSwatchRows* rows_ = nullptr;
};

} // namespace VornDocKit
