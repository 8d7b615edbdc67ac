/*
 * Builds takes, works out where they end, and turns them into JSON and back. Reading goes through
 * the same constructor as a new recording, then replaces the id and creation time it made up with
 * the stored ones, so a take read back keeps its identity.
 */
#include "RuruvavOzed/Song/Take.h"

#include "RuruvavOzed/Song/FieldReader.h"

#include <cstdint>

namespace RuruvavOzed {

Take::Take(std::int64_t track, std::string file, std::int64_t startSample, std::int64_t lengthSamples,
           std::string kind, std::int64_t dropouts)
    : id(QUuid::createUuid()), track(track), file(std::move(file)), startSample(startSample),
      lengthSamples(lengthSamples),
      createdAt(std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now())), kind(std::move(kind)),
      dropouts(dropouts)
{
}

std::int64_t Take::endSample() const
{
    std::int64_t end = 0;
    // The sum can only overflow in the direction of the length, so its sign picks the limit: a
    // start 10 below INT64_MAX with length 100 ends at INT64_MAX.
    if (__builtin_add_overflow(startSample, lengthSamples, &end))
        return lengthSamples > 0 ? INT64_MAX : INT64_MIN;
    return end;
}

bool Take::isBareFileName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos
        && name.find('\0') == std::string_view::npos;
}

nlohmann::json Take::toJSON() const
{
    return {{"id", FieldReader::uuidText(id)},
            {"track", track},
            {"file", file},
            {"startSample", startSample},
            {"lengthSamples", lengthSamples},
            {"fileOffset", fileOffset},
            {"createdAt", FieldReader::dateText(createdAt)},
            {"kind", kind},
            {"dropouts", dropouts}};
}

Take Take::fromJSON(const nlohmann::json& value, const std::string& where)
{
    const FieldReader fields(value, where);
    Take take(fields.integer("track"), fields.text("file"), fields.integer("startSample"),
              fields.integer("lengthSamples"), fields.text("kind"), fields.integer("dropouts"));
    take.id = fields.uuid("id");
    // The offset may be absent from the file; the take then starts at the file's first sample.
    take.fileOffset = fields.optionalInteger("fileOffset").value_or(0);
    take.createdAt = fields.date("createdAt");
    return take;
}

} // namespace RuruvavOzed
