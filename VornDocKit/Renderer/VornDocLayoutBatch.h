#pragma once
// Many children of a shown widget brought in or taken out in one layout pass. Qt lays a shown parent's
// layout out again each time one more child is shown, and searches the whole layout for every child
// deleted, so syncing N rows one by one cost N passes over N rows: a document of 4,000 blocks took
// 20 s to its first layout. While a batch stands, the parent's layout is suspended (children shown
// through the batch, rows taken out through it); when it ends the layout is switched on again and, on a
// shown parent, laid out once (a hidden one is laid out when it shows).
class QLayout;
class QWidget;

namespace VornDocKit {

class VornDocLayoutBatch {
public:
    explicit VornDocLayoutBatch(QWidget* parent);
    ~VornDocLayoutBatch();
    VornDocLayoutBatch(const VornDocLayoutBatch&) = delete;
    VornDocLayoutBatch& operator=(const VornDocLayoutBatch&) = delete;

    // Shows a new child of the parent now, unless it was hidden on purpose: a child added to a shown
    // parent's layout would otherwise be shown one event later, each on its own layout pass.
    void show(QWidget* child);
    // Takes the item at `index` out of `layout` (a suspended layout does not hear that a child went) and
    // deletes its widget.
    static void removeAt(QLayout* layout, int index);

private:
    QLayout* suspended_ = nullptr;
    bool shown_ = false;
};

} // namespace VornDocKit
