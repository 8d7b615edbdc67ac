#pragma once
// The `::cite` block as a document draws it: the definition, which draws nothing and takes no space; the
// parser has already folded it into the document's citations and reference list.
#include "VornDocKit/Blocks/Cite/VornCite.h"

namespace VornDocKit {

class BlockRegistry;

class CiteBlockView : public VornCite {
    Q_OBJECT
public:
    CiteBlockView(QString key, QString formatted, QWidget* parent = nullptr);

    void setInputs(QString key, QString formatted) { setProps({std::move(key), std::move(formatted), VornCiteVariant::definition}); }

    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
