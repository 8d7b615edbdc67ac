#pragma once
// The `::list` block as a document draws it: the parsed binding handed to the preview field for field;
// of the row action only its raw text travels. Nothing reaches the host.
#include "VornDocKit/Blocks/List/VornList.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class ListBlockView : public QWidget {
    Q_OBJECT
public:
    explicit ListBlockView(const VorndocRender::block::List& list, QWidget* parent = nullptr);

    void setList(const VorndocRender::block::List& list) { list_->setProps(propsFor(list)); }
    VornList* list() const { return list_; }

    static VornList::Props propsFor(const VorndocRender::block::List& list);
    static void registerIn(BlockRegistry& registry);

private:
    VornList* list_;
};

} // namespace VornDocKit
