// libFuzzer target for the in-memory block edits: random markup and a random edit either give a
// new text or a refusal, never a crash; a refused edit hands back nothing, so the caller's text
// stays byte for byte; a set attribute reads back as the value written.

#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Memory/MemoryBlockEdits.h"

#include <cstddef>
#include <cstdint>

using namespace VornAPIKit;

namespace {

// The input is "op byte, then id, key, value, source and markup" cut at 0x1F separators.
QStringList fields(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)).split(QChar(0x1F));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QStringList parts = fields(data + 1, size - 1);
    const auto part = [&](int i) { return parts.value(i); };
    const QString id = part(0), markup = part(4);
    const QString before = markup;
    DocBlockEdit edit;
    edit.op = allDocBlockOps[data[0] % allDocBlockOps.size()];
    if (data[0] & 0x80)
        edit.route = part(5);
    edit.text = part(3);
    edit.key = part(1);
    edit.value = part(2);
    edit.source = part(3);
    edit.before = part(1);
    edit.find = part(2);
    edit.replace = part(3);
    try {
        const auto span = MemoryBlockEdits::blockSpan(markup.split(u'\n'), id, edit.route);
        const QString after = MemoryBlockEdits::applyBlockEdit(markup, id, edit);
        if (edit.op == DocBlockOp::setAttr && !edit.value->isEmpty()) {
            if (!span)
                __builtin_trap();
            const auto attributes = MemoryBlockEdits::attributes(after.split(u'\n')[span->start]);
            const auto found = attributes.find(*edit.key);
            if (found == attributes.end() || found->second != *edit.value)
                __builtin_trap();
        }
    } catch (const VornError &) {
    }
    if (markup != before)
        __builtin_trap();
    try {
        MemoryBlockEdits::applyReplaceText(markup, id.isEmpty() ? std::nullopt : std::optional(id), edit.route, part(2), part(3));
    } catch (const VornError &) {
    }
    return 0;
}
