// libFuzzer target for the agent's frame reader: any bytes read as the frame that the same object
// written out plainly (one member a name, values as the JSON document holds them) reads as, and as
// no frame when they are no JSON object. The reader takes most objects in one pass over their own
// bytes; this is where it must agree with the document.

#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Models/AgentFrames.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace VornAPIKit;

namespace {

std::optional<AgentWireFrame> fromDocument(const QByteArray &bytes)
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
    return AgentWireFrame::parse(QByteArray::fromStdString(json.dump()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (AgentWireFrame::parse(bytes) != fromDocument(bytes))
        std::abort();
    return 0;
}
