/*
 * Converts the readings of a heard buffer to JSON and back, and condenses them into one line of
 * text. Writer and reader are kept as pairs that share their key names, so a key changed in one
 * has to change in the other. The summary and the list of group names both rank the five tonal
 * groups through shareOrder, and so agree on their order.
 */
#include "RuruvavOzed/MixAnalysis/Hearing.h"

#include "RuruvavOzed/MixAnalysis/MixAnalysis.h"
#include "RuruvavOzed/MixAnalysis/ReadingText.h"
#include "RuruvavOzed/MixAnalysis/RecordJSON.h"

#include <algorithm>
#include <numeric>

namespace RuruvavOzed {

using json = nlohmann::json;
namespace R = RecordJSON;

json BarHearing::toJSON() const
{
    json j = json::object();
    j["bar"] = bar;
    j["startSeconds"] = startSeconds;
    R::put(j, "rmsDBFS", rmsDBFS);
    // The flag is stored beside the level instead of being worked out again on reading, so a
    // record keeps the verdict it was made with even if the activity floor changes.
    j["active"] = active;
    j["bands"] = R::list(bands);
    return j;
}

BarHearing BarHearing::fromJSON(const json& j)
{
    BarHearing b;
    b.bar = R::integer(j, "bar");
    b.startSeconds = JSONFields::number(j, "startSeconds");
    b.rmsDBFS = R::optionalNumber(j, "rmsDBFS");
    b.active = JSONFields::boolean(j, "active");
    b.bands = R::optionalList(j, "bands");
    return b;
}

json Masking::toJSON() const
{
    // The braces become a JSON object only because each entry is a pair starting with a string;
    // one entry of another shape would turn the whole value into an array.
    return json{{"band", band}, {"centreHz", centreHz}, {"covered", covered}, {"gapDB", gapDB}};
}

Masking Masking::fromJSON(const json& j)
{
    Masking m;
    m.band = R::integer(j, "band");
    m.centreHz = JSONFields::number(j, "centreHz");
    m.covered = JSONFields::number(j, "covered");
    m.gapDB = JSONFields::number(j, "gapDB");
    return m;
}

Hearing Hearing::empty(bool stereo)
{
    Hearing h;
    // Only the correlation depends on the layout; the other fields keep their initial values, such
    // as a width of -60 dB and absent levels.
    h.correlation = stereo ? 0 : 1;
    return h;
}

int64_t Hearing::activeBars() const
{
    // Trusts the stored flag and does not compare the level with the floor again.
    return std::count_if(bars.begin(), bars.end(), [](const BarHearing& b) { return b.active; });
}

namespace {

// Groups with a share, largest first; equal shares keep the order low ... air.
std::vector<size_t> shareOrder(const Hearing& h)
{
    std::vector<size_t> order;
    // Stops at the shorter of the two lists, so a record holding more or fewer shares than there
    // are names is not read out of range. Absent shares are left out here, which is what lets the
    // comparison below dereference without a check.
    for (size_t g = 0; g < h.fiveShareDB.size() && g < MixAnalysis::fiveNames.size(); ++g)
        if (h.fiveShareDB[g]) order.push_back(g);
    // Shares of -8, absent, -3, -3 and -20 give the indices 0, 2, 3, 4, sorted to 2, 3, 0, 4. The
    // sort has to be stable for the two equal shares to stay in group order.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return *h.fiveShareDB[a] > *h.fiveShareDB[b]; });
    return order;
}

} // namespace

std::vector<std::string> Hearing::fiveOrder() const
{
    std::vector<std::string> names;
    for (size_t g : shareOrder(*this)) names.push_back(MixAnalysis::fiveNames[g]);
    return names;
}

std::string Hearing::summary() const
{
    using namespace ReadingText;
    std::vector<std::string> items;
    items.push_back(fixed(integratedLUFS, 1) + " LUFS");
    items.push_back("TP " + fixed(truePeakDBTP, 1) + " dBTP");
    items.push_back("crest " + fixed(crestDB, 0) + " dB");
    const std::vector<size_t> order = shareOrder(*this);
    // With no share present the whole item is left out, so no bare unit appears; otherwise the
    // unit is written once, after the last share.
    if (!order.empty()) {
        std::vector<std::string> shares;
        for (size_t g : order) shares.push_back(std::string(MixAnalysis::fiveNames[g]) + " " + fixed(fiveShareDB[g], 0));
        items.push_back(join(shares, " / ") + " dB");
    }
    items.push_back("width " + fixed(widthDB, 0) + " dB");
    // A hearing without bars says nothing about them, rather than "0 of 0 bars".
    if (!bars.empty())
        items.push_back(std::to_string(activeBars()) + " of " + std::to_string(bars.size()) + " bars");
    if (notNumbers > 0)
        items.push_back(notNumbers == 1 ? std::string("1 sample not a number, heard as silence")
                                        : std::to_string(notNumbers) + " samples not numbers, heard as silence");
    return join(items, dot);
}

json Hearing::toJSON() const
{
    json j = json::object();
    j["seconds"] = seconds;
    R::put(j, "integratedLUFS", integratedLUFS);
    R::put(j, "maxMomentaryLUFS", maxMomentaryLUFS);
    R::put(j, "maxShortTermLUFS", maxShortTermLUFS);
    j["loudnessRangeLU"] = loudnessRangeLU;
    j["shortTermLUFS"] = R::list(shortTermLUFS);
    R::put(j, "truePeakDBTP", truePeakDBTP);
    R::put(j, "samplePeakDBFS", samplePeakDBFS);
    R::put(j, "rmsDBFS", rmsDBFS);
    j["crestDB"] = crestDB;
    j["correlation"] = correlation;
    j["widthDB"] = widthDB;
    j["balanceDB"] = balanceDB;
    j["bands"] = R::list(bands);
    j["fiveBands"] = R::list(fiveBands);
    j["fiveShareDB"] = R::list(fiveShareDB);
    j["bars"] = R::encode(bars);
    if (notNumbers > 0) j["notNumbers"] = notNumbers;
    return j;
}

Hearing Hearing::fromJSON(const json& j)
{
    // Starts from the struct's initial values, but the lists are replaced by what the record
    // holds; their lengths are not compared here with the 28 bands or five groups.
    Hearing h;
    h.seconds = JSONFields::number(j, "seconds");
    h.integratedLUFS = R::optionalNumber(j, "integratedLUFS");
    h.maxMomentaryLUFS = R::optionalNumber(j, "maxMomentaryLUFS");
    h.maxShortTermLUFS = R::optionalNumber(j, "maxShortTermLUFS");
    h.loudnessRangeLU = JSONFields::number(j, "loudnessRangeLU");
    h.shortTermLUFS = R::optionalList(j, "shortTermLUFS");
    h.truePeakDBTP = R::optionalNumber(j, "truePeakDBTP");
    h.samplePeakDBFS = R::optionalNumber(j, "samplePeakDBFS");
    h.rmsDBFS = R::optionalNumber(j, "rmsDBFS");
    h.crestDB = JSONFields::number(j, "crestDB");
    h.correlation = JSONFields::number(j, "correlation");
    h.widthDB = JSONFields::number(j, "widthDB");
    h.balanceDB = JSONFields::number(j, "balanceDB");
    h.bands = R::optionalList(j, "bands");
    h.fiveBands = R::optionalList(j, "fiveBands");
    h.fiveShareDB = R::optionalList(j, "fiveShareDB");
    h.bars = R::records<BarHearing>(j, "bars");
    // The key is looked up first because the writer omits it for a count of 0; the field then
    // keeps its initial 0.
    if (JSONFields::present(j, "notNumbers")) h.notNumbers = R::integer(j, "notNumbers");
    return h;
}

} // namespace RuruvavOzed
