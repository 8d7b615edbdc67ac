#pragma once
// The `::badge` block as a document draws it: its value and colour word handed to the badge unchanged.
// The toolbar draws its badge items with the same adapter.
#include "VornDocKit/Blocks/Badge/VornBadge.h"

namespace VornDocKit {

class BlockRegistry;

class BadgeBlockView : public QWidget {
    Q_OBJECT
public:
    BadgeBlockView(QString value, std::optional<QString> color, QWidget* parent = nullptr);

    void setInputs(QString value, std::optional<QString> color) { badge_->setProps({std::move(value), std::move(color)}); }
    VornBadge* badge() const { return badge_; }
    QSize sizeHint() const override { return badge_->sizeHint(); }

    static void registerIn(BlockRegistry& registry);

private:
    VornBadge* badge_;
};

} // namespace VornDocKit
