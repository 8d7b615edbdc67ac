// libFuzzer target for the agent's frame reader: any bytes read as the frame that the same object
// written out plainly (one member a name, values as the JSON document holds them) reads as, and as
// no frame when they are no JSON object. The reader takes most objects in one pass over their own
// bytes; this is where it must agree with the document. The same holds for the members of every
// type a client's own frames may list (lists of text, any value), read through a table of them.

#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Models/AgentFrameMembers.h"
#include "VornAPIKit/Models/AgentFrames.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace VornAPIKit;

namespace {

// The object written out plainly, or none.
std::optional<QByteArray> plainObject(const QByteArray &bytes)
{
    if (!bytes.isValidUtf8())
        return std::nullopt;
    nlohmann::json json;
    try {
        json = JSONDecoder::parseBytes(bytes);
    } catch (const std::exception &) {
        return std::nullopt;
    }
    if (!json.is_object())
        return std::nullopt;
    return QByteArray::fromStdString(json.dump());
}

using Type = AgentFrameMembers::Type;
constexpr std::array<AgentFrameMembers::Key, 6> everyType{{
    {"id", Type::text}, {"on", Type::boolean}, {"n", Type::integer}, {"ids", Type::textList}, {"input", Type::json}, {"text", Type::text}}};

// All the members read through that table, as one text.
std::optional<QString> membersOf(const QByteArray &bytes)
{
    return AgentFrameMembers::frame<QString>(bytes, everyType, [](const AgentFrameMembers &m) {
        const QString none = QStringLiteral("-");
        const QStringList all{QString::fromUtf8(m.type().data(), qsizetype(m.type().size())),
                              m.optional(0).value_or(none),
                              m.flag(1) ? QStringLiteral("t") : QStringLiteral("f"),
                              m.integer(2) ? QString::number(*m.integer(2)) : none,
                              m.texts(3).join(QChar(0x1f)),
                              m.json(4) ? QString::fromUtf8(m.json(4)->data()) : none,
                              m.optional(5).value_or(none)};
        return all.join(QChar(0x1e));
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QByteArray> plain = plainObject(bytes);
    if (AgentWireFrame::parse(bytes) != (plain ? AgentWireFrame::parse(*plain) : std::nullopt))
        std::abort();
    if (membersOf(bytes) != (plain ? membersOf(*plain) : std::nullopt))
        std::abort();
    return 0;
}
