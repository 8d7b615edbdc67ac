// Block edits of docs and app sites, and the limits of what a doc may grow to.
#include "VornAPIKit/Models/DocRecords.h"

#include "VornAPIKit/Models/WireRecord.h"

namespace VornAPIKit {

QString rawValue(DocBlockOp op)
{
    switch (op) {
    case DocBlockOp::setText:
        return QStringLiteral("set_text");
    case DocBlockOp::setAttr:
        return QStringLiteral("set_attr");
    case DocBlockOp::replace:
        return QStringLiteral("replace");
    case DocBlockOp::insertAfter:
        return QStringLiteral("insert_after");
    case DocBlockOp::remove:
        return QStringLiteral("remove");
    case DocBlockOp::move:
        return QStringLiteral("move");
    case DocBlockOp::replaceText:
        return QStringLiteral("replace_text");
    }
    return {};
}

std::optional<DocBlockOp> docBlockOp(const QString &raw)
{
    for (DocBlockOp op : allDocBlockOps)
        if (rawValue(op) == raw)
            return op;
    return std::nullopt;
}

DocBlockOp decodeDocBlockOp(const JSONDecoder &decoder)
{
    if (const std::optional<DocBlockOp> op = docBlockOp(decoder.string()))
        return *op;
    throw DecodingError(DecodingError::Kind::dataCorrupted, decoder.codingPath(),
                        QStringLiteral("Not a kind of block edit."));
}

namespace {

bool blockArgumentBlank(const std::optional<QString> &text)
{
    return !text || text->trimmed().isEmpty();
}

DocBlockEdit blockEditOf(DocBlockOp op, std::optional<QString> route)
{
    DocBlockEdit edit;
    edit.op = op;
    edit.route = std::move(route);
    return edit;
}

} // namespace

DocBlockEdit DocBlockEdit::make(DocBlockOp op, std::optional<QString> route, std::optional<QString> text,
                                std::optional<QString> key, std::optional<QString> value,
                                std::optional<QString> source, std::optional<QString> before,
                                std::optional<QString> find, std::optional<QString> replace,
                                std::optional<int64_t> expectedVersion)
{
    return {op,
            std::move(route),
            std::move(text),
            std::move(key),
            std::move(value),
            std::move(source),
            std::move(before),
            std::move(find),
            std::move(replace),
            expectedVersion};
}

DocBlockEdit DocBlockEdit::setText(QString text, std::optional<QString> route)
{
    DocBlockEdit edit = blockEditOf(DocBlockOp::setText, std::move(route));
    edit.text = std::move(text);
    return edit;
}

DocBlockEdit DocBlockEdit::setAttr(QString key, QString value, std::optional<QString> route)
{
    DocBlockEdit edit = blockEditOf(DocBlockOp::setAttr, std::move(route));
    edit.key = std::move(key);
    edit.value = std::move(value);
    return edit;
}

DocBlockEdit DocBlockEdit::replaceWith(QString source, std::optional<QString> route)
{
    DocBlockEdit edit = blockEditOf(DocBlockOp::replace, std::move(route));
    edit.source = std::move(source);
    return edit;
}

DocBlockEdit DocBlockEdit::insertAfter(QString source, std::optional<QString> route)
{
    DocBlockEdit edit = blockEditOf(DocBlockOp::insertAfter, std::move(route));
    edit.source = std::move(source);
    return edit;
}

DocBlockEdit DocBlockEdit::remove(std::optional<QString> route)
{
    return blockEditOf(DocBlockOp::remove, std::move(route));
}

DocBlockEdit DocBlockEdit::moveBefore(QString before, std::optional<QString> route)
{
    DocBlockEdit edit = blockEditOf(DocBlockOp::move, std::move(route));
    edit.before = std::move(before);
    return edit;
}

DocBlockEdit DocBlockEdit::replaceText(QString find, QString replace, std::optional<QString> route)
{
    DocBlockEdit edit = blockEditOf(DocBlockOp::replaceText, std::move(route));
    edit.find = std::move(find);
    edit.replace = std::move(replace);
    return edit;
}

DocBlockEdit DocBlockEdit::expecting(int64_t version) const
{
    DocBlockEdit edit = *this;
    edit.expectedVersion = version;
    return edit;
}

std::optional<QString> DocBlockEdit::missingField() const
{
    switch (op) {
    case DocBlockOp::setText:
        if (!text)
            return QStringLiteral("text");
        break;
    case DocBlockOp::setAttr:
        if (blockArgumentBlank(key))
            return QStringLiteral("key");
        if (!value)
            return QStringLiteral("value");
        break;
    case DocBlockOp::replace:
    case DocBlockOp::insertAfter:
        if (blockArgumentBlank(source))
            return QStringLiteral("source");
        break;
    case DocBlockOp::remove:
        break;
    case DocBlockOp::move:
        if (blockArgumentBlank(before))
            return QStringLiteral("before");
        break;
    case DocBlockOp::replaceText:
        if (blockArgumentBlank(find))
            return QStringLiteral("find");
        break;
    }
    return std::nullopt;
}

nlohmann::ordered_json DocBlockEdit::body(const QString &blockID) const
{
    return WireWriter()
        .text("id", blockID)
        .text("op", rawValue(op))
        .text("route", route)
        .text("find", find)
        .text("replace", replace)
        .integer("expected_version", expectedVersion)
        .text("text", text)
        .text("key", key)
        .text("value", value)
        .text("source", source)
        .text("before", before)
        .done();
}

DocBlockEdit DocBlockEdit::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return make(decodeDocBlockOp(r.at("op")), r.optionalText("route"), r.optionalText("text"), r.optionalText("key"),
                r.optionalText("value"), r.optionalText("source"), r.optionalText("before"), r.optionalText("find"),
                r.optionalText("replace"), r.optionalInteger("expectedVersion"));
}

nlohmann::ordered_json DocBlockEdit::toWire() const
{
    return WireWriter()
        .text("op", rawValue(op))
        .text("route", route)
        .text("text", text)
        .text("key", key)
        .text("value", value)
        .text("source", source)
        .text("before", before)
        .text("find", find)
        .text("replace", replace)
        .integer("expectedVersion", expectedVersion)
        .done();
}

DocBlocks DocBlocks::make(QString docId, int64_t version, QStringList routes, QList<AppSiteBlock> blocks)
{
    return {std::move(docId), version, std::move(routes), std::move(blocks)};
}

DocBlocks DocBlocks::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // The outline is a convenience beside the version; one that cannot be read is left out.
    return {r.text("doc_id", QString()), r.integer("version", 0), r.textsOr("routes"),
            r.tolerantList<AppSiteBlock>("blocks")};
}

nlohmann::ordered_json DocBlocks::toWire() const
{
    return WireWriter()
        .integer("version", version)
        .texts("routes", routes)
        .records("blocks", blocks)
        .text("doc_id", docId)
        .done();
}

DocBlockEdited DocBlockEdited::make(QString docId, QString blockId, QString op, int64_t version,
                                    std::optional<QString> title, QList<AppSiteBlock> blocks,
                                    std::optional<QString> slot, std::optional<QString> label,
                                    std::optional<QString> before, std::optional<QString> after)
{
    return {std::move(docId),  std::move(blockId), std::move(op),    version,          std::move(title),
            std::move(blocks), std::move(slot),    std::move(label), std::move(before), std::move(after)};
}

DocBlockEdited DocBlockEdited::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return make(r.text("doc_id", QString()), r.text("block_id", QString()), r.text("op", QString()),
                r.integer("version", 0), r.optionalText("title"), r.tolerantList<AppSiteBlock>("blocks"),
                r.optionalText("slot"), r.optionalText("label"), r.optionalText("before"), r.optionalText("after"));
}

nlohmann::ordered_json DocBlockEdited::toWire() const
{
    return WireWriter()
        .text("op", op)
        .integer("version", version)
        .text("title", title)
        .records("blocks", blocks)
        .text("slot", slot)
        .text("label", label)
        .text("before", before)
        .text("after", after)
        .text("doc_id", docId)
        .text("block_id", blockId)
        .done();
}

QString DocWriteLimits::appendJoin(const QString &content, const QString &addition)
{
    qsizetype end = content.size();
    while (end > 0 && content.at(end - 1) == u'\n')
        --end;
    if (end == 0)
        return addition;
    return content.left(end) + QStringLiteral("\n\n") + addition;
}

int64_t DocWriteLimits::scalarCount(const QString &text)
{
    int64_t count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

} // namespace VornAPIKit
