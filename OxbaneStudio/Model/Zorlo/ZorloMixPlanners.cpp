// What the whole-song mix pass would move: family levels, pans, boards, sends and section rides,
// the section grade of a print and the house's loudness target. Pure functions on values.
#include "OxbaneStudio/Model/Zorlo/ZorloStudioTools.h"
#include "OxbaneStudio/Model/Zorlo/ZorloToolSteps.h"

#include "RuruvavOzed/MixAnalysis/MixAnalysis.h"
#include "RuruvavOzed/Song/Master.h"

#include <algorithm>
#include <cmath>

using namespace RuruvavOzed;
using VornAPIKit::JSONValue;

namespace OxbaneStudio {

namespace {

using ZorloSteps::text;

using ZorloSteps::round1;

// A gain of 1 gives 0 dB and a gain of 0.5 about -6 dB. A gain of 0 gives minus infinity, so
// planLevels calls this only for tracks that have passed heardAt.
double dbOf(double gain) { return 20 * std::log10(gain); }

// The table's entry at the counter, negated on every other pass through the table.
double cycle(std::initializer_list<double> table, int counter)
{
    // With {-30, 30, -45, 45}, counters 0 to 3 read the table as it stands. Counter 4 wraps to
    // index 0 on pass 1, an odd pass, and gives 30; counter 5 gives -30. The flip lets the second
    // pass start on the other side. The table must not be empty, because its size is the divisor.
    const int size = int(table.size());
    const double entry = table.begin()[counter % size];
    return (counter / size) % 2 == 1 ? -entry : entry;
}

// A fader at zero has no finite dB value, so such a track counts as not heard here even when it
// has a Hearing.
bool heardAt(const std::map<std::int64_t, Hearing> &heard, const MixPart &part)
{
    return heard.count(part.track.id) && part.track.level > 0;
}

} // namespace

MixBalances ZorloStudioTools::balances(const std::optional<MixReferenceDocument> &reference)
{
    // A reference document whose balance table is empty is treated like no document at all and
    // falls through to the textbook numbers.
    if (reference && !reference->house.overDrumsLU.empty()) {
        MixBalances balances{QStringLiteral("the house's originals (") + QString::number(reference->songs.size()) +
                                 QStringLiteral(" reference songs)"),
                             {{StemRole::drums, 0}},
                             true};
        // Keys that name no known stem role are skipped. Drums start at 0 as the point the other
        // families are measured from, and a drums entry in the table overwrites that 0.
        for (const auto &[key, spread] : reference->house.overDrumsLU)
            if (const std::optional<StemRole> role = StemRole::fromRawValue(key))
                balances.overDrumsLU[*role] = spread.median;
        return balances;
    }
    // The numbers are LU over the drums. A family that is absent from this table keeps its faders
    // in planLevels and gets a note instead.
    return {QString::fromUtf8("a textbook balance \u2014 no reference set is installed on this computer"),
            {{StemRole::drums, 0}, {StemRole::vocal, 2}, {StemRole::bass, -1}, {StemRole::guitar, 3}, {StemRole::keys, 0}},
            false};
}

// Each family's tracks are summed to one loudness, compared with an anchor family, and the gap to
// the wanted balance becomes one move for the whole family. plan.levels holds absolute fader
// positions in dB, not changes, and a track without an entry keeps its fader.
LevelPlan ZorloStudioTools::planLevels(const std::vector<MixPart> &parts, const std::map<std::int64_t, Hearing> &heard,
                                       const MixBalances &balances)
{
    LevelPlan plan;
    struct Family {
        double power = 0;
        int count = 0;
    };
    // Keyed by the raw value so the walk below goes in its text order.
    std::map<std::string, std::pair<StemRole, Family>> families;
    for (const MixPart &part : parts) {
        const auto hearing = heard.find(part.track.id);
        // Tracks that were not heard, have no integrated loudness or sit at a zero fader add
        // nothing to their family's sum or count.
        if (hearing == heard.end() || !hearing->second.integratedLUFS || !(part.track.level > 0))
            continue;
        const StemRole family = part.role.family();
        // try_emplace returns the entry that is already there when the family has been seen
        // before, so the sum builds up over all its tracks.
        auto &[role, sum] = families.try_emplace(family.rawValue(), family, Family{}).first->second;
        // LUFS is logarithmic, so tracks are added as powers. Two tracks at -20 give 0.01 + 0.01 =
        // 0.02, which the next loop turns back into about -17.
        sum.power += std::pow(10.0, *hearing->second.integratedLUFS / 10);
        ++sum.count;
    }
    std::map<std::string, double> loudness;
    for (const auto &[key, family] : families)
        if (family.second.power > 0)
            loudness[key] = 10 * std::log10(family.second.power);
    // This return also guarantees that the search for the loudest family below has at least one
    // entry to find.
    if (loudness.empty()) {
        plan.notes << QStringLiteral("No track sounds: the faders stay.");
        return plan;
    }
    // Drums are the anchor when they sound, then guitars, and otherwise the loudest family. The
    // anchor's own faders get no balance move; the others are moved around it.
    StemRole anchor = StemRole::drums;
    if (loudness.count(StemRole(StemRole::drums).rawValue()))
        anchor = StemRole::drums;
    else if (loudness.count(StemRole(StemRole::guitar).rawValue()))
        anchor = StemRole::guitar;
    else
        anchor = families.at(std::max_element(loudness.begin(), loudness.end(), [](const auto &a, const auto &b) { return a.second < b.second; })->first).first;
    plan.anchor = anchor;
    const auto anchorBalance = balances.overDrumsLU.find(anchor);
    // Without a balance for the anchor no gap can be worked out. plan.anchor is already set, so
    // the result still names the family that was chosen.
    if (anchorBalance == balances.overDrumsLU.end()) {
        plan.notes << QStringLiteral("The ") + text(anchor.rawValue()) + QStringLiteral(" family has no balance in the reference; the faders stay.");
        return plan;
    }
    const double anchorLoudness = loudness.at(anchor.rawValue());
    for (const auto &[key, level] : loudness) {
        const StemRole family = families.at(key).first;
        if (family == anchor)
            continue;
        const auto balance = balances.overDrumsLU.find(family);
        if (balance == balances.overDrumsLU.end()) {
            plan.notes << QStringLiteral("The ") + text(key) + QStringLiteral(" family has no balance in the reference; its faders stay.");
            continue;
        }
        // Both figures are taken over the anchor. With bass at -16, drums at -18 and textbook
        // balances of -1 and 0, had is 2, want is -1 and the move is -3 dB.
        const double had = level - anchorLoudness;
        const double want = balance->second - anchorBalance->second;
        double move = round1(want - had);
        // A gap under half a dB is left alone. It is still recorded as a move of 0 on the next
        // line, so the report shows the family even though no fader is planned.
        if (std::abs(move) < 0.5)
            move = 0;
        plan.moves.push_back({family, families.at(key).second.count, round1(had), round1(want), move});
        if (move == 0)
            continue;
        // The whole family shifts by the same number of dB, which keeps the balance between its
        // tracks. A track that was heard but has no integrated loudness was left out of the sum,
        // yet it moves along with its family here.
        for (const MixPart &part : parts)
            if (part.role.family() == family && heardAt(heard, part))
                plan.levels[part.track.id] = move + dbOf(part.track.level);
    }
    // Starting at minus infinity means a plan without any fader moves cannot trigger the trim
    // below.
    double largest = -INFINITY;
    for (const auto &[id, db] : plan.levels)
        largest = std::max(largest, db);
    if (largest > 3.52) {
        const double trim = round1(largest - 3.5);
        // The trim covers every heard track, planned or not, because lowering only the planned
        // ones would undo the balance just worked out. If the highest planned fader is 5.0 dB, the
        // trim is 1.5 and that fader lands on 3.5, while an unplanned fader at 0 dB goes to -1.5.
        for (const MixPart &part : parts)
            if (heardAt(heard, part)) {
                const auto planned = plan.levels.find(part.track.id);
                plan.levels[part.track.id] = (planned != plan.levels.end() ? planned->second : dbOf(part.track.level)) - trim;
            }
        plan.notes << QStringLiteral("Every fader trimmed by ") + text(Master::dbText(-trim)) +
                          QStringLiteral(" so the lift fits the fader's top; the balances hold.");
    }
    // The floor comes after the trim, so a fader pushed below -60 dB by either step still ends at
    // -60.
    for (auto &[id, db] : plan.levels)
        db = round1(std::max(db, -60.0));
    return plan;
}

// Pans are percentages from -100 (left) to 100 (right). Slots are dealt in the order of parts, so
// reordering the parts changes who goes where. The result holds just the tracks that need to move.
std::map<std::int64_t, double> ZorloStudioTools::planPans(const std::vector<MixPart> &parts, std::optional<std::int64_t> lead)
{
    // Counted ahead of the loop because the first overhead must already know whether it is alone.
    // A single one without a side goes to the centre; two go to -60 and 60.
    const auto loneOverheads = std::count_if(parts.begin(), parts.end(),
                                             [](const MixPart &part) { return part.trackRole == TrackRole::overheads && !part.side; });
    int vocals = 0, overheads = 0, toms = 0, guitars = 0, acoustics = 0, keys = 0;
    std::optional<double> guitarSide;
    std::map<std::int64_t, double> pans;
    for (const MixPart &part : parts) {
        // An empty pan means leave the track where it is, which is what happens to roles the
        // switch does not handle.
        std::optional<double> pan;
        const double side = part.side.value_or(0);
        switch (StemRole::Value(part.role)) {
        case StemRole::vocal: {
            // With a known lead, every other vocal is spread, whether or not it is marked as
            // backing. Without one, the backing mark alone decides.
            const bool panned = lead ? part.track.id != *lead : part.backing;
            if (!panned)
                pan = 0;
            else if (part.side)
                pan = side * 30;
            else
                pan = cycle({-30, 30, -45, 45}, vocals++);
            break;
        }
        case StemRole::drums:
            if (part.side)
                pan = side * 60;
            else if (part.trackRole == TrackRole::hiHat)
                pan = -25;
            else if (part.trackRole == TrackRole::overheads)
                pan = part.has({"RIDE"}) ? 30 : loneOverheads == 1 ? 0 : cycle({-60, 60}, overheads++);
            else if (part.trackRole == TrackRole::toms)
                pan = cycle({-35, 35}, toms++);
            else
                pan = 0;
            break;
        case StemRole::bass: pan = 0; break;
        case StemRole::guitar:
            // Each guitar advances the counter, even one with a side of its own. If the first
            // guitar has a side, the second one without a side therefore takes slot 1 and goes to
            // 35.
            pan = part.side ? side * 35 : cycle({-35, 35, -15, 15, -50, 50}, guitars);
            // The side of the first guitar met is kept so that acoustics can start opposite it.
            if (!guitarSide)
                guitarSide = *pan < 0 ? -1 : 1;
            ++guitars;
            break;
        case StemRole::acoustic:
            // With the first guitar on the left, the acoustics go to 25, -25, 25 and so on. An
            // acoustic that comes before any guitar finds no side yet and starts from the default,
            // at -25.
            pan = part.side ? 25 * side : 25 * (acoustics % 2 == 0 ? -guitarSide.value_or(1) : guitarSide.value_or(1));
            ++acoustics;
            break;
        case StemRole::keys:
            pan = part.side ? side * 20 : cycle({20, -20}, keys);
            ++keys;
            break;
        default: break;
        }
        // The track stores its pan from -1 to 1. A planned pan less than one percent away from the
        // present one is dropped, so no empty move gets reported.
        if (pan && std::abs(*pan - part.track.pan * 100) >= 1)
            pans[part.track.id] = *pan;
    }
    return pans;
}

std::vector<std::pair<std::int64_t, std::string>> ZorloStudioTools::planBoards(const std::vector<MixPart> &parts, const Song &song,
                                                                             std::optional<std::int64_t> lead)
{
    std::vector<std::pair<std::int64_t, std::string>> boards;
    for (const MixPart &part : parts) {
        // A track that already has a board keeps it; boards are planned for bare tracks only.
        if (song.board(part.track.id))
            continue;
        // A part marked as backing gets the backing board even if it is the lead. Without a known
        // lead, each vocal that is not marked as backing gets the lead board.
        if (part.role == StemRole::vocal)
            boards.emplace_back(part.track.id, !part.backing && (!lead || *lead == part.track.id) ? "Vocal" : "Backing Vocals");
        else if (const std::optional<std::string> name = part.trackRole.boardName())
            boards.emplace_back(part.track.id, *name);
    }
    return boards;
}

std::vector<SendPlan> ZorloStudioTools::planSends(const std::vector<MixPart> &parts, std::optional<std::int64_t> lead)
{
    std::vector<SendPlan> sends;
    for (const MixPart &part : parts) {
        std::optional<SendPlan> send;
        if (part.role == StemRole::vocal)
            send = SendPlan{part.track.id, "plate", (lead ? *lead == part.track.id : !part.backing) ? 20.0 : 30.0};
        else if (part.trackRole == TrackRole::toms || part.trackRole == TrackRole::overheads || part.trackRole == TrackRole::keys)
            send = SendPlan{part.track.id, "room", 10};
        else if (part.trackRole == TrackRole::snare || part.trackRole == TrackRole::acoustic)
            send = SendPlan{part.track.id, "room", 15};
        // A send is added only where the track sends nothing to that bus yet, so a level already
        // set there is left alone. The percent is on a 0 to 100 scale.
        if (send && (send->bus == u"plate" ? part.track.plate : part.track.room) == 0)
            sends.push_back(*send);
    }
    return sends;
}

RideAmounts ZorloStudioTools::rideAmounts(const std::optional<HouseRides> &rides)
{
    RideAmounts amounts;
    // At least three measured songs are needed before the house's rides replace the defaults.
    if (!rides || rides->songs <= 2) {
        amounts.source = QStringLiteral("the mixer's defaults (the reference set has no measured rides)");
        return amounts;
    }
    // An absent spread leaves the default in place. A measured one is held to 4 dB either way, so
    // 5.2 becomes 4. std::clamp would hand NaN back unchanged, so that case is caught first and
    // becomes -4.
    auto take = [](const OptionalSpread &spread, double &into) {
        if (spread)
            into = std::isnan(spread->median) ? -4 : std::clamp(round1(spread->median), -4.0, 4.0);
    };
    take(rides->vocalChorusDB, amounts.vocalChorus);
    take(rides->vocalLastChorusDB, amounts.vocalLastChorus);
    take(rides->guitarVerseDB, amounts.guitarVerse);
    take(rides->soloDB, amounts.solo);
    take(rides->lastSectionDB, amounts.lastSection);
    amounts.source = QStringLiteral("Valdrec's prints (") + QString::number(rides->songs) + QStringLiteral(" songs measured by section)");
    return amounts;
}

// For each part this works out one offset in dB per section, then turns the steps between sections
// into ride points. Parts whose offsets are all zero get no plan. The second value says where the
// amounts came from and is filled in even when there are no rides.
std::pair<std::vector<RidePlan>, QString> ZorloStudioTools::planRides(const std::vector<MixPart> &parts, std::optional<std::int64_t> solo,
                                                                      const std::vector<MixSection> &sections,
                                                                      const std::map<std::int64_t, Hearing> &heard, const TempoGrid &grid,
                                                                      const std::optional<HouseRides> &rides)
{
    const RideAmounts amounts = rideAmounts(rides);
    std::vector<RidePlan> plans;
    if (sections.size() < 2)
        return {plans, amounts.source};
    const size_t last = sections.size() - 1;
    auto isKind = [&sections](size_t i, const char *kind) { return sections[i].kind == kind; };
    std::optional<size_t> lastChorus;
    bool hasSolo = false;
    for (size_t i = 0; i < sections.size(); ++i) {
        if (isKind(i, "chorus"))
            lastChorus = i;
        hasSolo = hasSolo || isKind(i, "solo");
    }
    for (const MixPart &part : parts) {
        std::vector<double> offsets(sections.size(), 0.0);
        const bool vocal = part.role == StemRole::vocal;
        const bool isSolo = solo && *solo == part.track.id;
        for (size_t i = 0; i < sections.size(); ++i) {
            if (vocal && isKind(i, "chorus"))
                offsets[i] += i == lastChorus ? amounts.vocalLastChorus : amounts.vocalChorus;
            // The offsets add up: a rhythm guitar in a verse that is also the last section gets
            // both amounts. The solo track is kept out of the verse amount.
            if ((part.role == StemRole::guitar || part.role == StemRole::acoustic) && !isSolo && isKind(i, "verse"))
                offsets[i] += amounts.guitarVerse;
            if (isSolo && isKind(i, "solo"))
                offsets[i] += amounts.solo;
        }
        // When no section is labelled as a solo, the solo track's own playing picks one: the
        // section where the largest share of bars is active. Six active bars of eight give 0.75.
        // The strict comparison keeps the earlier section on a tie.
        if (isSolo && !hasSolo)
            if (const auto hearing = heard.find(part.track.id); hearing != heard.end()) {
                std::optional<size_t> best;
                double bestShare = -1;
                for (size_t i = 0; i < sections.size(); ++i) {
                    const auto active = std::count_if(hearing->second.bars.begin(), hearing->second.bars.end(),
                                                      [&](const BarHearing &bar) { return bar.active && sections[i].contains(bar.bar); });
                    const double share = double(active) / double(std::max<std::int64_t>(sections[i].bars(), 1));
                    if (share > bestShare) {
                        bestShare = share;
                        best = i;
                    }
                }
                // The guess counts only if the track plays in at least half of that section's bars
                // and the section is not a verse.
                if (best && bestShare >= 0.5 && !isKind(*best, "verse"))
                    offsets[*best] += amounts.solo;
            }
        if (!vocal)
            offsets[last] += amounts.lastSection;
        // Rounding comes before the comparisons below, so tiny differences produce neither a ride
        // nor extra points.
        for (double &offset : offsets)
            offset = round1(offset);
        if (std::all_of(offsets.begin(), offsets.end(), [](double offset) { return offset == 0; }))
            continue;

        RidePoints points{{0, offsets[0]}};
        for (size_t i = 1; i < sections.size(); ++i) {
            if (offsets[i] == offsets[i - 1])
                continue;
            // Section bars count from 1 and barStart counts from 0, so a section that begins at
            // bar 9 starts at barStart(8). The old offset is held until shortly before that point
            // and the new one is reached exactly on it.
            const std::int64_t end = grid.barStart(sections[i].first - 1);
            // The step into the last section takes the length of the first bar for parts that are
            // not vocals, when there is a last-section amount; other steps take the length of the
            // first beat.
            const std::int64_t length = i == last && !vocal && amounts.lastSection != 0 ? grid.barStart(1) : grid.beatStart(1);
            // A ramp longer than the music before it would start at a negative position, so it is
            // held at 0.
            points.push_back({std::max<std::int64_t>(end - length, 0), offsets[i - 1]});
            points.push_back({end, offsets[i]});
        }
        QStringList pieces;
        for (size_t i = 0; i < sections.size(); ++i)
            if (offsets[i] != 0)
                pieces << text(Master::dbText(offsets[i])) + QStringLiteral(" in ") + text(sections[i].name) + QStringLiteral(" (") +
                              text(sections[i].barsText()) + u')';
        plans.push_back({part.track.id, text(part.track.name), Rides::tidy(std::move(points)),
                         text(part.track.name) + QStringLiteral(" ride: ") + pieces.join(QStringLiteral(", "))});
    }
    return {plans, amounts.source};
}

SectionGrade ZorloStudioTools::sectionGrade(const std::vector<MixSection> &sections, const Hearing &ours, const Hearing &reference,
                                            const TempoGrid &grid)
{
    SectionGrade grade;
    if (!ours.integratedLUFS || !reference.integratedLUFS || sections.size() < 2)
        return grade;
    for (const MixSection &section : sections) {
        // A section from bar 5 to bar 8 runs from barStart(4) to barStart(8). Both ends are cut
        // down to whole seconds, and the same seconds are read from both prints.
        const auto from = std::int64_t(double(grid.barStart(section.first - 1)) / grid.sampleRate);
        const auto to = std::int64_t(double(grid.barStart(section.last)) / grid.sampleRate);
        const std::optional<double> mine = MixAnalysis::loudness(ours, from, to);
        const std::optional<double> theirs = MixAnalysis::loudness(reference, from, to);
        // A section that cannot be measured in both prints is left out of the count as well as the
        // rows.
        if (!mine || !theirs)
            continue;
        // Each print is measured against its own whole, so a difference in overall loudness
        // cancels out. Ours at -12 in a -14 song is +2, the reference at -9 in a -10 song is +1,
        // and the delta of 1 is within tolerance.
        const double thisLU = *mine - *ours.integratedLUFS;
        const double referenceLU = *theirs - *reference.integratedLUFS;
        const double delta = thisLU - referenceLU;
        const bool within = std::abs(delta) <= 1.5;
        ++grade.of;
        grade.within += within ? 1 : 0;
        grade.rows.push_back(JSONValue::Object{{"section", text(section.name)},
                                               {"bars", text(section.barsText())},
                                               {"this_lu", ZorloFormat::rounded(thisLU)},
                                               {"reference_lu", ZorloFormat::rounded(referenceLU)},
                                               {"delta_lu", ZorloFormat::rounded(delta)},
                                               {"within", within}});
    }
    return grade;
}

int ZorloStudioTools::sectionsNeeded(int count)
{
    // From five sections on, three quarters are needed, rounded up: 5 gives 18 / 4 = 4 and 8 gives
    // 27 / 4 = 6. Below that the table decides and asks for two of three, where rounding up would
    // ask for all three. A negative count is read as 0.
    static constexpr int few[] = {0, 1, 2, 2, 3};
    return count < 5 ? few[std::max(count, 0)] : (3 * count + 3) / 4;
}

std::optional<std::pair<LoudnessTarget, double>> ZorloStudioTools::houseTarget(const MixReferenceDocument &reference)
{
    const AxisSpreads &limited = reference.house.limited;
    // Without a measured loudness in the limited leg there is no target, and apply relies on that
    // to stop before it changes anything.
    if (!limited.loudness)
        return std::nullopt;
    // The ceiling is the median true peak held between -3 and -0.3, or -1 when no peak was
    // measured.
    const double ceiling = std::clamp(limited.truePeak ? round1(limited.truePeak->median) : -1.0, -3.0, -0.3);
    LoudnessTarget target;
    target.id = "house";
    target.name = "The house";
    target.integratedLUFS = round1(limited.loudness->median);
    // Half the width of the spread is the tolerance: -11 to -9 gives 1 LU. A narrow spread is
    // widened to half a LU.
    target.toleranceLU = std::max(round1((limited.loudness->high - limited.loudness->low) / 2), 0.5);
    // The allowed peak is never below the ceiling that the master is set to, so a print sitting on
    // its ceiling is not over the limit.
    target.truePeakMaxDBTP = limited.truePeak ? std::max(ceiling, round1(limited.truePeak->high + 0.1)) : ceiling;
    return std::pair(target, ceiling);
}

QString ZorloStudioTools::targetTitle(const QString &name, const std::optional<MixReferenceDocument> &reference)
{
    if (name == u"house") {
        // A house without a usable target still gets a plain title. Any other name that is not a
        // known target comes back unchanged.
        const auto house = reference ? houseTarget(*reference) : std::nullopt;
        if (!house)
            return QStringLiteral("the house");
        const auto number = [](double value) { return text(LoudnessTarget::number(value, 1, true)); };
        return QStringLiteral("the house (") + number(house->first.integratedLUFS) + QString::fromUtf8(" LUFS \u00b1 ") +
               number(house->first.toleranceLU) + QString::fromUtf8(" \u00b7 ceiling ") + number(house->second) + QStringLiteral(" dBTP)");
    }
    if (name == u"none")
        return QStringLiteral("no target (the gain as it is)");
    const std::optional<LoudnessTarget> target = LoudnessTarget::named(name.toStdString());
    return target ? text(target->title()) : name;
}

} // namespace OxbaneStudio
