#pragma once
// The `::bibliography` block as a document draws it: the parser's heading passed through untouched and
// its entries mapped field for field. It is the reference list itself (not a frame around it), so that a
// list without entries leaves no gap in the document.
#include "VornDocKit/Blocks/Bibliography/VornBibliography.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class BibliographyBlockView : public VornBibliography {
    Q_OBJECT
public:
    BibliographyBlockView(QString heading, const std::vector<VorndocRender::NativeReferenceEntry>& entries, QWidget* parent = nullptr);

    static QList<VornReferenceEntry> entries(const std::vector<VorndocRender::NativeReferenceEntry>& native);
    void setInputs(QString heading, const std::vector<VorndocRender::NativeReferenceEntry>& entries);

    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
