#pragma once
// The renderer's rows in chunks: every 64 rows a column widget of their own, the chunks standing in the
// document's top column. In one flat column of N rows each layout pass walked all N items, and each row
// it moved was clipped against all N siblings, once per slice of a long document: the first layout grew
// with the square of its blocks. A slice now lays out the chunks it touched, and the top column holds
// one item per 64 rows.
#include "VornDocKit/Renderer/BlockChildList.h"

#include <QHash>

#include <memory>
#include <vector>

class QBoxLayout;
class QObject;
class QWidget;

namespace VornDocKit {

class VornDocLayoutBatch;

class VornDocRowChunks final : public BlockChildPlacement {
public:
    static constexpr int rowsPerChunk = 64;

    // The chunks go into `column` from `firstIndex` on; each stacks its rows as far apart as the column
    // stacks the chunks.
    VornDocRowChunks(QBoxLayout* column, int firstIndex);
    ~VornDocRowChunks() override;
    VornDocRowChunks(const VornDocRowChunks&) = delete;
    VornDocRowChunks& operator=(const VornDocRowChunks&) = delete;

    // While an edit stands the top column and every chunk it touched are suspended. The outermost edit
    // grows the content to the column's height, lays the top column out, then each chunk touched in
    // the place the column gave it: a chunk laid out before would place its rows at a width it is never
    // shown at.
    class Edit {
    public:
        explicit Edit(VornDocRowChunks& chunks) : chunks_(chunks) { chunks_.begin(); }
        ~Edit() { chunks_.end(); }
        Edit(const Edit&) = delete;
        Edit& operator=(const Edit&) = delete;

    private:
        VornDocRowChunks& chunks_;
    };

    void begin() override;
    void end() override;
    bool isEditing() const { return depth_ > 0; }
    QWidget* parentFor(std::size_t position) override;
    void place(std::size_t position, QWidget* view, QWidget* replaced) override;
    void remove(std::size_t position, QWidget* view) override;

    // The chunk of row `position` and its layout, suspended until the edit ends (one must stand); the
    // chunk is made when `position` is the first row after the last chunk. A parked chunk is shown for
    // the edit (VornDocChunkParking.h), so that its rows come and go as in any shown chunk.
    QWidget* chunkFor(std::size_t position);
    QBoxLayout* layoutFor(std::size_t position);
    // Which chunk `widget` is, -1 for none.
    int chunkIndexOf(const QObject* widget) const { return index_.value(widget, -1); }
    // Whether `widget` is a chunk of some document's rows.
    static bool isChunk(const QWidget* widget);
    // Whether `chunk` rests hidden, parked (VornDocChunkParking.h).
    static bool isParked(const QWidget* chunk);
    int chunkCount() const { return static_cast<int>(chunks_.size()); }
    QWidget* chunkAt(int index) const { return chunks_.at(static_cast<std::size_t>(index)).widget; }

private:
    struct Chunk {
        QWidget* widget;
        // Open while an edit stands and the chunk was touched.
        std::unique_ptr<VornDocLayoutBatch> batch;
    };

    Chunk& touch(std::size_t position);
    void fitContent();

    QBoxLayout* column_;
    QWidget* content_;
    int firstIndex_;
    int depth_ = 0;
    std::unique_ptr<VornDocLayoutBatch> columnBatch_;
    std::vector<Chunk> chunks_;
    QHash<const QObject*, int> index_;
    // The chunks whose batch is open, in the order they were touched.
    std::vector<std::size_t> touched_;
};

} // namespace VornDocKit
