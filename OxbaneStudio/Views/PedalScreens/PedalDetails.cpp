/*
 * Gathers what a pedal's page shows into one PedalDetailsSubject, from either a pedal in the
 * registry or a shop pedal. Both overloads of the builder fill the same record, so the page need
 * not know which one it came from. The shop overload first looks for a registered pedal with the
 * same component and hands over to the other overload, which adds the pedal itself and its knob
 * values. The helpers choose the wording by testing what the pedal's component or capture resolves
 * to.
 */
#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/PedalScreens/PedalFaces.h"
#include "PedalKit/Look/PedalLooks.h"
#include "Platform/Units/UnitParameter.h"
#include "RuruvavOzed/Boards/PedalShelf.h"
#include "RuruvavOzed/Boards/ProfilePedals.h"
#include "RuruvavOzed/Boards/SpacePedal.h"
#include "RuruvavOzed/Shop/Shop.h"

#include <QStringList>

namespace OxbaneStudio::PedalDetails {

using namespace RuruvavOzed;

namespace {

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    // The dot goes before a part once the text has something in it: "Drive" and "Tone" give "Drive
    // · Tone", one part stands alone and no parts give an empty string.
    for (const std::string& part : parts) text += (text.empty() ? "" : " \u00B7 ") + part;
    return text;
}

// The line under the name and what the pedal has of its own, by the first rule that fits its
// component: a built-in pedal, a fitted design, a capture, any other unit.
std::pair<std::string, std::string> lineAndOwn(const Pedal& pedal) {
    if (const auto space = SpacePedals::of(pedal.component)) return {SpacePedals::kind(*space), SpacePedals::own(*space)};
    if (const auto design = ProfilePedals::design(pedal.component)) {
        if (!Shop::isOurs(*design)) return {Shop::firstSentence(design->note), "Fitted to the hardware's capture: a reference, not a Oxbane design."};
        std::vector<std::string> labels;
        for (const PedalKnob knob : PedalKnobs::shown(*design)) labels.push_back(PedalKnobs::name(knob, *design));
        return {Shop::firstSentence(design->note), joined(labels)};
    }
    // A capture whose component type is 0 has no unit to play it, hence the second wording.
    if (pedal.capture) {
        const std::string line = pedal.component.type != 0 ? "Modelled from the capture" : "Captures only \u2014 no sound of its own yet";
        const std::string how = pedal.capture->mode == "direct" ? "direct" : "through the reamp box";
        return {line, "Captured " + how + " with knobs " + joined(pedal.capture->knobNames) + "."};
    }
    return {pedal.componentName, {}};
}

// Another maker's unit names its maker before a colon ("Acme: Drive"); everything else is ours.
std::string maker(const Pedal& pedal) {
    if (pedal.component.type == 0 || pedal.component.manufacturer == ProfilePedals::manufacturer()) return "Oxbane";
    // Empty pieces are skipped, and a name without a colon comes back whole; an empty name falls
    // through to the empty maker below.
    for (const QString& piece : QString::fromStdString(pedal.componentName).split(u':'))
        if (!piece.isEmpty()) return piece.toStdString();
    return {};
}

}  // namespace

PedalDetailsSubject of(const Pedal& pedal, const EffectsRack& rack) {
    PedalDetailsSubject subject;
    subject.key = PedalKit::PedalLooks::id(pedal.name);
    subject.name = pedal.name;
    subject.kind = PedalShelf::kind(pedal);
    subject.maker = maker(pedal);
    std::tie(subject.line, subject.own) = lineAndOwn(pedal);
    subject.look = PedalFaces::look(pedal, rack);
    // Left unset for type 0, so that a set component means there is a unit to look up or put on a
    // board.
    if (pedal.component.type != 0) subject.component = pedal.component;
    subject.pedal = pedal;
    // The test answers whether a design id is one of ours; an id that resolves to no design counts
    // as not ours.
    subject.origin = PedalOrigins::of(pedal, [](const std::string& id) {
        const auto design = ProfilePedals::design(ProfilePedals::component(id));
        return design && Shop::isOurs(*design);
    });
    // A pedal with a unit in the rack shows that unit's present values; the others show the values
    // last stored with the pedal.
    subject.values = rack.units().count(pedal.id) ? rack.values(pedal.id) : pedal.lastValues;
    subject.paint = pedal.paint;
    return subject;
}

PedalDetailsSubject of(const ShopPedal& pedal, const EffectsRack& rack) {
    // The first registered pedal with this component wins, so a shop pedal already owned opens
    // with its own id, paint and values.
    if (pedal.component)
        for (const Pedal& registered : rack.registry().pedals)
            if (registered.component == *pedal.component) return of(registered, rack);
    // From here the pedal and its values stay unset; the page then has just the component, if
    // there is one, to recognise it by.
    PedalDetailsSubject subject;
    subject.key = PedalKit::PedalLooks::id(pedal.name);
    subject.name = pedal.name;
    subject.kind = pedal.kind;
    subject.maker = "Oxbane";
    subject.line = pedal.line;
    subject.own = pedal.own;
    subject.look = PedalFaces::look(QString::fromStdString(pedal.name), pedal.kind, QString::fromStdString(pedal.paint));
    subject.component = pedal.component;
    subject.origin = Shop::origin(pedal);
    subject.paint = pedal.paint;
    return subject;
}

}  // namespace OxbaneStudio::PedalDetails
