#include "vorn-parse/src/render_native/EncodeDoc.h"

#include "vorn-parse/src/parse/Parse.h"
#include "vorn-parse/src/render_native/Assemble.h"
#include "vorn-parse/src/render_native/Flatten.h"
#include "vorn-parse/src/render_native/generated/NativeWrite.h"

namespace vorn_parse::render_native {

namespace {

constexpr std::size_t expected_size(std::size_t source_size) { return source_size + source_size / 8 + 1024; }

// Writes the blocks of a sequence as they come; the sequence's count is filled in at the end.
class EncodingSink final : public FlatBlockSink {
public:
    explicit EncodingSink(ByteWriter& out) : out_(out), count_at_(out.count_to_come()) {}

    void block(NativeBlock&& b) override
    {
        put(out_, std::move(b));
        ++count_;
    }
    void markdown(std::string_view text) override
    {
        out_.i32(kMarkdownCase);
        out_.text(text);
        ++count_;
    }
    // Field order as the dataTable record's writer: headers, rows (each as many cells as the
    // headers, cut or filled with empty cells), sortable, caption, total.
    void table(const TableLines& lines) override
    {
        out_.i32(kDataTableCase);
        const std::size_t headers_at = out_.count_to_come();
        std::size_t columns = 0;
        std::string_view cell;
        for (TableCells read(lines.header); read.next(cell); ++columns) out_.text(cell);
        out_.set_count(headers_at, columns);
        out_.count(lines.rows.size());
        for (std::string_view line : lines.rows) {
            out_.count(columns);
            std::size_t written = 0;
            for (TableCells read(line); written < columns && read.next(cell); ++written) out_.text(cell);
            for (; written < columns; ++written) out_.text(std::string_view());
        }
        out_.boolean(false);
        out_.tag(false);
        out_.count(0);
        ++count_;
    }
    void finish() { out_.set_count(count_at_, count_); }

private:
    static constexpr std::int32_t kMarkdownCase = static_cast<std::int32_t>(NativeBlock::Case::markdown);
    static constexpr std::int32_t kDataTableCase = static_cast<std::int32_t>(NativeBlock::Case::dataTable);

    ByteWriter& out_;
    std::size_t count_at_;
    std::size_t count_ = 0;
};

void put_blocks(ByteWriter& out, const VornDoc& doc)
{
    EncodingSink sink(out);
    convert_top_blocks(doc, sink);
    sink.finish();
}

// Field order as NativeBlockMeta's writer: start and end line, start and end offset, id, label;
// written straight from the parse's table.
void put_block_meta(ByteWriter& out, const VornDoc& doc)
{
    const std::vector<std::pair<Span, BlockMeta>> entries = block_meta_entries(doc);
    out.count(entries.size());
    for (const auto& [span, meta] : entries) {
        out.u32(std::uint32_t(span.start_line));
        out.u32(std::uint32_t(span.end_line));
        out.u32(std::uint32_t(span.start_offset));
        out.u32(std::uint32_t(span.end_offset));
        for (const std::optional<std::string>* text : {&meta.id, &meta.label}) {
            out.tag(text->has_value());
            if (*text) out.text(**text);
        }
    }
}

} // namespace

ForeignBuffer encode(NativeDoc&& doc, std::size_t source_size)
{
    ByteWriter out;
    out.reserve(expected_size(source_size));
    put(out, std::move(doc));
    return out.release();
}

ForeignBuffer encode(std::vector<NativeBlock>&& blocks, std::size_t source_size)
{
    ByteWriter out;
    out.reserve(expected_size(source_size));
    put(out, std::move(blocks));
    return out.release();
}

// Field order as NativeDoc's writer: schema version, theme, blocks, block metadata.
ForeignBuffer parse_and_encode_native(std::string_view source, const std::optional<std::string>& style_pack,
                                      const std::optional<std::string>& accent, const std::optional<std::string>& font)
{
    const VornDoc doc = vorn_parse::parse(source).doc;
    ByteWriter out;
    out.reserve(expected_size(source.size()));
    put(out, kSchemaVersion);
    put(out, native_theme(doc, style_pack, accent, font));
    put_blocks(out, doc);
    put_block_meta(out, doc);
    return out.release();
}

ForeignBuffer parse_and_encode_blocks(std::string_view source)
{
    const VornDoc doc = vorn_parse::parse(source).doc;
    ByteWriter out;
    out.reserve(expected_size(source.size()));
    put_blocks(out, doc);
    return out.release();
}

} // namespace vorn_parse::render_native
