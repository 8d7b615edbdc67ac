#pragma once
// The `::details` block as a document draws it: the parsed title, its `open` as the seed, and its body,
// handed to the disclosure unchanged. Kept across a re-parse, so the reader's open state stays while the
// seed stays.
#include "VornDocKit/Blocks/Details/VornDetails.h"

namespace VornDocKit {

class BlockRegistry;

class DetailsBlockView : public QWidget {
    Q_OBJECT
public:
    DetailsBlockView(std::optional<QString> title, bool isInitiallyExpanded, QString content, QWidget* parent = nullptr);

    void setInputs(std::optional<QString> title, bool isInitiallyExpanded, QString content);
    VornDetails* details() const { return details_; }

    static void registerIn(BlockRegistry& registry);

private:
    VornDetails* details_;
};

} // namespace VornDocKit
