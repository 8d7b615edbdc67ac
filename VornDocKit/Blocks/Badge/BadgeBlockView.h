#pragma once
// The `::badge` block as a document draws it: its value and colour word handed to the badge unchanged.
// The toolbar draws its badge items with the same adapter.
#include "VornDocKit/Blocks/Badge/VornBadge.h"

namespace VornDocKit {

class BlockRegistry;

class BadgeBlockView : public VornBadge {
    Q_OBJECT
public:
    BadgeBlockView(QString value, std::optional<QString> color, QWidget* parent = nullptr);

    void setInputs(QString value, std::optional<QString> color) { setProps({std::move(value), std::move(color)}); }

    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
