/*
 * Converts a night's record to and from JSON and keeps it in the night folder. Loading reads the
 * file, parses it and runs the decoders below, and any failure on the way yields no record; saving
 * runs the encoders and lets errors out. Keys are spelled separately in each encoder and decoder,
 * so a renamed key has to change in both.
 */
#include "RuruvavOzed/Sitting/SittingRecord.h"

#include "RuruvavOzed/Capture/CaptureFields.h"
#include "RuruvavOzed/Capture/CaptureFolder.h"
#include "RuruvavOzed/Song/AtomicFile.h"

#include <nlohmann/json.hpp>

namespace RuruvavOzed {

namespace F = CaptureFields;

SittingRecord::SittingRecord(std::string id, std::string startedAt, CaptureChain chain, std::string passage)
    : id(std::move(id)), startedAt(std::move(startedAt)), chain(std::move(chain)), passage(std::move(passage))
{
}

std::optional<SittingRecord> SittingRecord::load(const std::filesystem::path& folder)
{
    // A missing file, broken JSON and a field the decoder rejects all end here, so the caller
    // cannot tell them apart.
    try {
        return nlohmann::json::parse(AtomicFile::read(folder / fileName)).get<SittingRecord>();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void SittingRecord::save(const std::filesystem::path& folder) const
{
    // The folder may not exist yet when a new night is first saved, and the write needs it.
    std::filesystem::create_directories(folder);
    AtomicFile::write(folder / fileName, CaptureFolder::encode(nlohmann::json(*this)));
}

void to_json(nlohmann::json& j, const SittingRecord::Card& c)
{
    j = nlohmann::json{{"number", c.number}, {"name", c.name}, {"pedalID", c.pedalID}, {"fitted", c.fitted}};
    F::putOptional(j, "fitError", c.fitError);
    F::putOptional(j, "flag", c.flag);
}

void from_json(const nlohmann::json& j, SittingRecord::Card& c)
{
    c.number = F::integer32(j, "number");
    c.name = F::text(j, "name");
    c.pedalID = F::text(j, "pedalID");
    c.fitted = F::boolean(j, "fitted");
    c.fitError = F::optionalNumber(j, "fitError");
    c.flag = F::optionalText(j, "flag");
}

void to_json(nlohmann::json& j, const SittingRecord& r)
{
    j = nlohmann::json{{"version", r.version}, {"id", r.id},           {"startedAt", r.startedAt},
                       {"chain", r.chain},     {"passage", r.passage}, {"cards", r.cards}};
    F::putOptional(j, "calibration", r.calibration);
    F::putOptional(j, "passFile", r.passFile);
    F::putOptional(j, "passPeakDBFS", r.passPeakDBFS);
    F::putOptional(j, "passFlag", r.passFlag);
}

void from_json(const nlohmann::json& j, SittingRecord& r)
{
    r.version = F::integer32(j, "version");
    r.id = F::text(j, "id");
    r.startedAt = F::text(j, "startedAt");
    r.chain = F::required(j, "chain").get<CaptureChain>();
    // The target may already hold values, so an absent calibration is cleared explicitly.
    if (F::present(j, "calibration"))
        r.calibration = j.at("calibration").get<CaptureCalibrationRecord>();
    else
        r.calibration.reset();
    r.passage = F::text(j, "passage");
    r.passFile = F::optionalText(j, "passFile");
    r.passPeakDBFS = F::optionalNumber(j, "passPeakDBFS");
    r.passFlag = F::optionalText(j, "passFlag");
    const auto& cards = F::required(j, "cards");
    // The library can also iterate over an object's values, so the type is checked before the
    // loop.
    if (!cards.is_array())
        throw F::DecodingError("cards is not a list");
    r.cards.clear();
    for (const auto& c : cards) {
        // The card is decoded before its id is checked. A malformed card therefore throws and
        // fails the whole record, while a well-formed one with an id like "../x" is left out
        // alone: three cards become two, and the next save writes those two.
        auto card = c.get<SittingRecord::Card>();
        if (isBareName(card.pedalID))
            r.cards.push_back(std::move(card));
    }
}

} // namespace RuruvavOzed
