#pragma once
// The full-page document view: a vertical scroll view with an optional header above every block of a
// document, each drawn by the dispatcher and kept by position across re-parses. A host may lend an
// in-place editor (it replaces the block being edited), or just be told which block's pencil was
// pressed, and may follow the content's vertical offset.
#include "VornDocKit/Renderer/BlockChildList.h"
#include "VornDocKit/Renderer/VornDocDrawingSlices.h"

#include <QAbstractButton>
#include <QColor>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace VornDocKit {

class VornDocChunkParking;
class VornDocFocusDoor;
class VornDocParkingColumn;
class VornDocPencilButton;
class VornDocRowChunks;

class VornDocRenderer : public QWidget {
public:
    // The in-place editing seam. `activeIndex` is the host's value: the renderer reads it when it draws
    // and writes it through `setActiveIndex` (pencil pressed, editor committed or cancelled).
    struct EditingBinding {
        using Commit = std::function<void(const QString& editedText)>;
        using Cancel = std::function<void()>;

        std::function<std::optional<int>()> activeIndex;
        std::function<void(std::optional<int>)> setActiveIndex;
        std::function<QString(int index, const VorndocRender::NativeBlock& block)> rawSliceFor;
        std::function<void(int index, const VorndocRender::NativeBlock& block, const QString& editedText)> commit;
        // The host's editor for one block, handed its source text and the two ways out.
        std::function<QWidget*(const VorndocRender::NativeBlock& block, const QString& source, Commit commit,
                               Cancel cancel, QWidget* parent)>
            editorBuilder;
    };
    using EditBlock = std::function<void(int index, const VorndocRender::NativeBlock& block)>;
    using ScrollOffsetChange = std::function<void(double offset)>;

    struct Seams {
        std::optional<EditingBinding> editing;
        EditBlock onEditBlock;
        // Absent: the application's accent colour.
        std::optional<QColor> pencilTint;
        ScrollOffsetChange onScrollOffsetChange;
    };

    explicit VornDocRenderer(QWidget* parent = nullptr, Seams seams = {},
                             const BlockRegistry& registry = BlockRegistry::shared());
    // The blocks go a slice at a time, hidden in the host's window meanwhile (VornDocSlicedDeletion.h):
    // a large document's views held the main thread for seconds.
    ~VornDocRenderer() override;

    // `theme`, when present, replaces the surroundings' theme (and tint) for everything drawn here.
    void show(const std::vector<VorndocRender::NativeBlock>& blocks, std::optional<VornTheme> theme = std::nullopt);
    // The header goes above the first block (the renderer owns it); null removes it.
    void setHeader(QWidget* header);
    // Draws the rows again after the host changed its active index by itself.
    void refresh();

    int blockCount() const { return static_cast<int>(blocks_.size()); }
    // How many blocks, from the top, are drawn so far.
    int drawnCount() const { return children_.count(); }
    // The dispatcher's view of block `index` (hidden while its editor is open), null past the end. A
    // long document draws the blocks past its first screens on the following turns of the loop; one not
    // drawn yet is drawn when asked for, with those before it. The views stand in chunks of rows inside
    // the content, not in the content itself.
    QWidget* blockView(int index) const;
    QWidget* editor() const { return editor_; }
    // The pencil over block `index`, null while no seam wants pencils.
    VornDocPencilButton* pencil(int index) const;
    QWidget* header() const { return header_; }
    QWidget* content() const;
    QScrollArea* scrollArea() const { return scroll_; }
    QColor pencilTint() const;

    static constexpr int spacing = 16;
    static constexpr int sidePadding = 16;
    static constexpr int verticalPadding = 20;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sync();
    void syncRows();
    void showRows();
    void placePencils();
    void placePencil(int index, std::optional<int> active);
    void trimPencils(std::size_t count);
    // Which block `row` draws, -1 for none.
    int rowIndex(const QObject* row) const;
    void pencilPressed(int index);
    void closeEditor();
    std::optional<int> activeRow() const;
    void placeEndDoor();
    // The blocks, drawn and to draw, handed to the teardown to free after their views.
    std::vector<std::vector<VorndocRender::NativeBlock>> letGoOfBlocks();

    Seams seams_;
    QScrollArea* scroll_;
    VornDocParkingColumn* content_;
    QVBoxLayout* layout_;
    std::unique_ptr<VornDocRowChunks> chunks_;
    // Chunks far from the viewport rest hidden (VornDocChunkParking.h); the doors before and after the
    // blocks in the focus chain bring Tab's focus in to the blocks of parked chunks.
    std::unique_ptr<VornDocChunkParking> parking_;
    std::array<VornDocFocusDoor*, 2> doors_{};
    BlockChildList children_;
    QWidget* header_ = nullptr;
    QWidget* editor_ = nullptr;
    int editorIndex_ = -1;
    // The row hidden under the editor.
    QPointer<QWidget> hiddenRow_;
    // Each stands in its row's chunk.
    std::vector<VornDocPencilButton*> pencils_;
    std::vector<VorndocRender::NativeBlock> blocks_;
    std::optional<VornTheme> theme_;
    std::optional<int> lastOffset_;
    bool syncing_ = false;
    // The blocks past the first screens drawn on the following turns; the rows placed after each slice.
    VornDocDrawingSlices slices_;
};

// The round pencil laid over a block's top-trailing corner: a filled circle in the tint with the pencil
// in white, 4 points in from the corner.
class VornDocPencilButton : public QAbstractButton {
public:
    VornDocPencilButton(QColor tint, QWidget* parent);

    QColor tint() const { return tint_; }
    QSize sizeHint() const override;

    // The title-3 size of the symbol, and the padding around it.
    static constexpr int symbolSize = 20;
    static constexpr int padding = 4;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor tint_;
};

// Sets the accent that controls and links below `widget` take (selection highlight and link colour) to
// the theme's accent.
void applyAccentTint(QWidget* widget, const VornTheme& theme);

} // namespace VornDocKit
