/*
 * Reads an access answer from JSON, filling a default record member by member and stopping only
 * when the value is no object.
 */
#include "VornAPIKit/Models/AccessAsk.h"

#include "VornAPIKit/Core/JSONDecoder.h"

namespace VornAPIKit {

AccessAsk AccessAsk::decode(const JSONDecoder &decoder)
{
    if (!decoder.isObject())
        decoder.typeMismatch("Dictionary");
    const auto &json = decoder.json();
    // Only a real JSON boolean counts: 1 or "true" reads as false.
    auto flag = [&](const char *key) {
        auto it = json.find(key);
        return it != json.end() && it->is_boolean() && it->get<bool>();
    };
    AccessAsk ask;
    ask.asked = flag("asked");
    ask.already = flag("already");
    ask.open = flag("open");
    if (auto it = json.find("task_id"); it != json.end() && it->is_string())
        ask.taskId = QString::fromStdString(it->get<std::string>());
    return ask;
}

} // namespace VornAPIKit
