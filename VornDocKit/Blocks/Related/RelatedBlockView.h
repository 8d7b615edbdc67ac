#pragma once
// The `::related` block as a document draws it: the parsed references handed to the card unchanged, and
// a tapped line's target performed under the kit's one link rule (a route navigates inside the host, a
// web or mail address opens through the link service, anything else does nothing).
#include "VornDocKit/Blocks/Related/VornRelated.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class RelatedBlockView : public QWidget {
    Q_OBJECT
public:
    explicit RelatedBlockView(const std::vector<VorndocRender::NativeRelatedItem>& items, QWidget* parent = nullptr);

    void setItems(const std::vector<VorndocRender::NativeRelatedItem>& items);
    VornRelated* related() const { return related_; }

    static QList<VornRelatedItem> items(const std::vector<VorndocRender::NativeRelatedItem>& items);
    static VornRelatedItem item(const VorndocRender::NativeRelatedItem& item);
    static void registerIn(BlockRegistry& registry);

private:
    static void activate(const QString& href);

    VornRelated* related_;
};

} // namespace VornDocKit
