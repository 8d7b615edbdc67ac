/*
 * Reads the tutorial's records, writes them back and composes an intro from built-in words. A chip
 * on its own is read strictly through WireReader, while the intro goes through looseText and
 * looseList, which turn bad members into empty ones instead of failing. The decoded and the
 * built-in intro pass through the same TutorialIntro constructor, which puts fallbackTitle in
 * place of an empty title. TutorialRun reads its state and its intro from the same decoder.
 */
#include "VornAPIKit/Models/AccountRecords.h"

#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Core/TextRules.h"
#include "VornAPIKit/Models/WireRecord.h"

#include <algorithm>

namespace VornAPIKit {

namespace {

bool blankLine(const QString &text) { return trimmedHorizontal(text).isEmpty(); }

// The member as text, or empty for anything else: the intro never fails on one of its texts.
QString looseText(const nlohmann::json &object, const char *key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

// A list in which one element of a foreign kind spoils the whole list, as the platform's own
// reader does; nulls are only gaps.
template<typename T, typename Read>
QList<T> looseList(const nlohmann::json &object, const char *key, Read read)
{
    // A missing key, a null and a non-array all give an empty list, which is also the answer for a
    // spoiled one.
    const auto found = object.find(key);
    if (found == object.end() || !found->is_array())
        return {};
    QList<T> items;
    for (const nlohmann::json &element : *found) {
        // Nulls are skipped before read is called, so read may answer nullopt for every foreign
        // kind without a null spoiling the list.
        if (element.is_null())
            continue;
        std::optional<T> item = read(element);
        // Elements already collected are dropped too: for a list of texts, ["a", null, "b"] gives
        // a and b, but ["a", 5, "b"] gives nothing.
        if (!item)
            return {};
        items.append(std::move(*item));
    }
    return items;
}

} // namespace

// --- Chips ---

TutorialChip TutorialChip::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.text("label"), r.text("sentence")};
}

nlohmann::ordered_json TutorialChip::toWire() const { return WireWriter().text("label", label).text("sentence", sentence).done(); }

// --- The intro ---

TutorialIntro::TutorialIntro(std::optional<QString> conversationId, const QString &title, QStringList lines,
                             QList<TutorialChip> chips, QString placeholder, QString closing, QString skipped)
    : conversationId(std::move(conversationId)), title(title.isEmpty() ? fallbackTitle : title), lines(std::move(lines)),
      chips(std::move(chips)), placeholder(std::move(placeholder)), closing(std::move(closing)), skipped(std::move(skipped))
{
}

TutorialIntro TutorialIntro::decode(const JSONDecoder &decoder)
{
    const nlohmann::json &json = decoder.json();
    if (!json.is_object())
        return {};
    std::optional<QString> conversation;
    // An empty id counts as no id, so conversation is either absent or holds some text.
    if (QString id = looseText(json, "conversation_id"); !id.isEmpty())
        conversation = std::move(id);
    const auto intro = json.find("intro");
    // The conversation id survives an absent or mistyped intro. The empty title given here becomes
    // fallbackTitle in the constructor.
    if (intro == json.end() || !intro->is_object())
        return {conversation, {}, {}, {}, {}, {}, {}};

    QStringList lines = looseList<QString>(*intro, "lines", [](const nlohmann::json &element) -> std::optional<QString> {
        if (!element.is_string())
            return std::nullopt;
        return QString::fromStdString(element.get<std::string>());
    });
    // Blank lines go only after the whole list was read, so they cost just themselves, unlike an
    // element that is not text.
    lines.removeIf(blankLine);

    // The lambda checks both members itself and answers nullopt, because TutorialChip::decode
    // would throw and so fail the intro. One chip without a text label or sentence therefore
    // empties the list of chips, not the record.
    QList<TutorialChip> chips = looseList<TutorialChip>(*intro, "chips", [](const nlohmann::json &element) -> std::optional<TutorialChip> {
        if (!element.is_object())
            return std::nullopt;
        const auto label = element.find("label");
        const auto sentence = element.find("sentence");
        if (label == element.end() || !label->is_string() || sentence == element.end() || !sentence->is_string())
            return std::nullopt;
        return TutorialChip{QString::fromStdString(label->get<std::string>()), QString::fromStdString(sentence->get<std::string>())};
    });
    // One blank half is enough to drop a chip: a label "Board" with a sentence of spaces goes, and
    // its neighbours stay.
    chips.removeIf([](const TutorialChip &chip) { return blankLine(chip.label) || blankLine(chip.sentence); });

    return {conversation,
            looseText(*intro, "title"),
            std::move(lines),
            std::move(chips),
            looseText(*intro, "placeholder"),
            looseText(*intro, "closing"),
            looseText(*intro, "skipped")};
}

// The intro object is built first and then nested under its key. An absent conversation id is left
// out, while the intro's own members are written even when empty.
nlohmann::ordered_json TutorialIntro::toWire() const
{
    const nlohmann::ordered_json intro = WireWriter()
                                             .text("title", title)
                                             .texts("lines", lines)
                                             .records("chips", chips)
                                             .text("placeholder", placeholder)
                                             .text("closing", closing)
                                             .text("skipped", skipped)
                                             .done();
    return WireWriter().text("conversation_id", conversationId).value("intro", intro).done();
}

TutorialRun TutorialRun::decode(const JSONDecoder &decoder) { return {TutorialState::decode(decoder), TutorialIntro::decode(decoder)}; }

// --- Wire values ---

JSONValue TutorialWire::introStartBody() { return JSONValue::object({{QStringLiteral("choice"), "app"}, {QStringLiteral("intro"), true}}); }

JSONValue TutorialWire::skipBody() { return JSONValue::object({{QStringLiteral("skipped"), true}}); }

// --- Built-in words ---

namespace TutorialIntroWords {

const QString title = QStringLiteral("Your first app");
// The {name} mark must stay spelled as intro() searches for it; otherwise the mark itself would
// show in the greeting.
const QString greetingNamed = QStringLiteral(
    "Hi {name}, I\u2019m Vorny. I live here in the middle: you tell me what you want, and I make it in your workspace.");
const QString greeting =
    QStringLiteral("Hi, I\u2019m Vorny. I live here in the middle: you tell me what you want, and I make it in your workspace.");
const QString what = QStringLiteral(
    "I make websites, apps, docs, sheets and slides, change them when you ask, and answer questions about what\u2019s in here.");
const QString ask = QStringLiteral("Let\u2019s make your first app \u2014 a website counts. Tell me what it\u2019s for in a "
                                   "sentence, and what to call it if you have a name.");
const QString placeholder = QStringLiteral("What is your first app for?");
const QString closing =
    QStringLiteral("That\u2019s the loop: you ask, I make, you change. New, up top, makes docs, sheets and slides too.");
const QString skipped = QStringLiteral("No problem. I\u2019m here whenever you want something made.");

// The function-local static is built on the first call, once even when threads race for it, and
// later calls return the same list.
const QList<TutorialChip> &chips()
{
    static const QList<TutorialChip> built{
        {QStringLiteral("A website for my business"),
         QStringLiteral("A one-page website for my woodworking shop: what we make, a photo gallery, hours and a contact "
                        "form. Call it Shop Site.")},
        {QStringLiteral("A team standup board"),
         QStringLiteral("A team standup board: yesterday, today and blockers for each person, one card per day. Call it "
                        "Standup Board.")},
        {QStringLiteral("A recipe box"),
         QStringLiteral("A recipe box: my recipes with ingredients, steps, a photo and a tag for the cuisine. Call it "
                        "Recipe Box.")},
    };
    return built;
}

TutorialIntro intro(const std::optional<QString> &displayName, const std::optional<QString> &conversationId)
{
    // simplified() folds every kind of white space, line breaks included, before the split.
    const QStringList words = displayName ? displayName->simplified().split(u' ', Qt::SkipEmptyParts) : QStringList();
    // Only the first word of the display name is used: "  Ada  Lovelace" greets Ada. No name, or
    // one of white space alone, takes the greeting without a name. The constant is copied first
    // because replace() edits its string in place.
    const QString opening = words.isEmpty() ? greeting : QString(greetingNamed).replace(QStringLiteral("{name}"), words.first());
    return {conversationId, title, {opening, what, ask}, chips(), placeholder, closing, skipped};
}

} // namespace TutorialIntroWords

} // namespace VornAPIKit
