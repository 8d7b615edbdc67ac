#pragma once
// The `::nav-tree` block as a document draws it: its binding and the raw text of its three actions,
// handed to the tree's placard as authored.
#include "VornDocKit/Blocks/NavTree/VornNavTree.h"

namespace VornDocKit {

class BlockRegistry;

class NavTreeBlockView : public VornNavTree {
    Q_OBJECT
public:
    using VornNavTree::VornNavTree;
    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
