#pragma once
// The `::notes` block (and its aliases) as a document draws it: the body handed to the aside verbatim.
#include "VornDocKit/Blocks/Notes/VornNotes.h"

namespace VornDocKit {

class BlockRegistry;

class NotesBlockView : public QWidget {
    Q_OBJECT
public:
    explicit NotesBlockView(QString content, QWidget* parent = nullptr);

    void setContent(QString content) { notes_->setContent(std::move(content)); }
    VornNotes* notes() const { return notes_; }

    static void registerIn(BlockRegistry& registry);

private:
    VornNotes* notes_;
};

} // namespace VornDocKit
