#pragma once
// The site block's view. In a document it is only the tagline, the description in small secondary text;
// asked with `showsConfig` (by the gallery or a host, never by a document) it also draws, under the
// tagline, a card with one labelled row per value the block carries, the accent with its swatch. With
// nothing to draw it draws nothing and takes no space. Nothing in it can be pressed.
#include "VornDocKit/Blocks/Site/VornSiteConfigStyle.h"
#include "VornDocKit/Primitives/VornDocCollapsingView.h"

class QLabel;
class QVBoxLayout;

namespace VornDocKit {

class VornDocCard;
class VornDocSwatchRows;

class VornSiteConfig : public VornDocCollapsingView {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> name;
        std::optional<QString> description;
        std::optional<QString> accent;
        std::optional<QString> font;
        std::optional<QString> domain;
        QStringList extras;
        bool showsConfig = false;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornSiteConfig(Props props, QWidget* parent = nullptr);
    explicit VornSiteConfig(QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornSiteConfigStyle style() const;

    QLabel* tagline() const { return tagline_; }
    VornDocCard* card() const { return card_; }
    // The configuration's lines, while the card shows.
    VornDocSwatchRows* rows() const { return rows_; }

protected:
    bool drawsNothing() const override { return !style().drawsAnything(); }

private:
    void refresh();

    Props props_;
    QVBoxLayout* column_;
    QLabel* tagline_ = nullptr;
    VornDocCard* card_ = nullptr;
    VornDocSwatchRows* rows_ = nullptr;
};

}  // namespace VornDocKit
