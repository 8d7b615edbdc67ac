#pragma once
// The `::footnote` block as a document draws it: the parsed id and body handed to the row unchanged.
#include "VornDocKit/Blocks/Footnote/VornFootnote.h"

namespace VornDocKit {

class BlockRegistry;

class FootnoteBlockView : public QWidget {
    Q_OBJECT
public:
    FootnoteBlockView(std::optional<QString> id, QString content, QWidget* parent = nullptr);

    void setInputs(std::optional<QString> id, QString content) { footnote_->setProps({std::move(id), std::move(content)}); }
    VornFootnote* footnote() const { return footnote_; }

    static void registerIn(BlockRegistry& registry);

private:
    VornFootnote* footnote_;
};

} // namespace VornDocKit
