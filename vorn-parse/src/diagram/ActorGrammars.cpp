// Sequence and use-case diagrams: actors exchanging messages, actors linked to use cases.
#include "vorn-parse/src/diagram/DiagramSource.h"
#include "vorn-parse/src/diagram/GrammarSupport.h"
#include "vorn-parse/src/text/Unicode.h"

namespace vorn_parse::diagram::grammar {

namespace {

// The id is a view into the statement text and must be used while that text lives; the label is an
// owned copy.
struct Declaration {
    std::string_view id;
    std::string label;
};

// "id", "id: Label" or "id anything": the label is the text after a colon when there is one and it
// is not empty, else the identifier.
Declaration read_declaration(std::string_view rest, std::string_view missing_id)
{
    const auto [id, after_id] = split_leading_id(text::trim_start(rest));
    if (id.empty()) fail(std::string(missing_id));
    const std::string_view tail = text::trim(after_id);
    if (!tail.empty() && tail.front() == ':') {
        const std::string_view label = text::trim(tail.substr(1));
        if (!label.empty()) return {id, std::string(label)};
    }
    return {id, std::string(id)};
}

// Adds a record, or gives an already listed id a new label. The record keeps its place in the
// list, so an actor first seen in a message can be labelled later without moving: `A -> B`
// followed by `actor A: Alice` leaves A first.
template <class Record>
void declare(std::vector<Record>& list, NameIndex& index, Declaration declaration)
{
    if (const auto at = index.find(declaration.id)) {
        list[*at].label = std::move(declaration.label);
        return;
    }
    // The size before push_back is the position of the new record, so the index entry has to be
    // made first.
    index.add(declaration.id, list.size());
    list.push_back({std::string(declaration.id), std::move(declaration.label)});
}

} // namespace

// Builds the actor list in order of first mention, by declaration or by event, and the event list
// in statement order. Keywords are tried first; what is left must be a message.
Sequence parse_sequence(std::string_view body)
{
    Sequence model;
    NameIndex index;
    // Adds an undeclared actor labelled with its own id. It pushes only when the index takes the
    // id as new, which keeps index positions and the actor list in step.
    auto ensure = [&](std::string_view id) {
        if (index.add(id, model.actors.size())) model.actors.push_back({std::string(id), std::string(id)});
    };
    for_each_statement(body, [&](std::string_view line, std::string_view) {
        std::optional<std::string_view> rest = strip_keyword(line, "actor");
        if (!rest) rest = strip_keyword(line, "participant");
        if (rest) {
            declare(model.actors, index, read_declaration(*rest, "expected actor id"));
            return;
        }
        if (const auto activate = strip_keyword(line, "activate")) {
            // Text after the id is dropped.
            const auto [id, ignored] = split_leading_id(text::trim(*activate));
            if (id.empty()) fail("expected actor id after `activate`");
            ensure(id);
            model.events.push_back(SeqEvent::activate(std::string(id)));
            return;
        }
        if (const auto deactivate = strip_keyword(line, "deactivate")) {
            const auto [id, ignored] = split_leading_id(text::trim(*deactivate));
            if (id.empty()) fail("expected actor id after `deactivate`");
            ensure(id);
            model.events.push_back(SeqEvent::deactivate(std::string(id)));
            return;
        }
        const auto [from, after_from] = split_leading_id(line);
        if (from.empty()) fail_quoting("expected actor or message, found ", line);
        const std::string_view arrow = text::trim_start(after_from);
        bool dashed = false;
        // The flag also decides how many characters are cut off below: 3 for `-->`, 2 for `->`.
        if (begins_with(arrow, "-->")) dashed = true;
        else if (!begins_with(arrow, "->")) fail_quoting("expected `->` or `-->` after ", from);
        const auto [to, tail] = arrow_target(arrow.substr(dashed ? 3 : 2), "expected target actor after arrow");
        auto label = label_suffix(tail);
        // Both ends are registered only after the whole line has been read. The source goes first,
        // so an opening `B -> A` puts B in position 0 and A in position 1.
        ensure(from);
        ensure(to);
        model.events.push_back(SeqEvent::message(std::string(from), std::string(to), std::move(label), dashed));
    });
    return model;
}

// Actors and use cases have separate lists and separate indexes, so one id may be declared as
// both. Edges store ids, not positions.
Usecase parse_usecase(std::string_view body)
{
    Usecase model;
    NameIndex actors;
    NameIndex cases;
    auto known = [&](std::string_view id) { return actors.find(id) || cases.find(id); };
    // Pushes without looking at the result of add, so callers must first check that the id is not
    // a known case.
    auto add_case = [&](std::string_view id) {
        cases.add(id, model.cases.size());
        model.cases.push_back({std::string(id), std::string(id)});
    };
    for_each_statement(body, [&](std::string_view line, std::string_view) {
        if (const auto rest = strip_keyword(line, "actor")) {
            declare(model.actors, actors, read_declaration(*rest, "expected actor id"));
            return;
        }
        if (const auto rest = strip_keyword(line, "usecase")) {
            declare(model.cases, cases, read_declaration(*rest, "expected use-case id"));
            return;
        }
        const auto [from, after_from] = split_leading_id(line);
        if (from.empty()) fail_quoting("expected actor, usecase or edge, found ", line);
        const std::string_view arrow = text::trim_start(after_from);
        bool relation = false;
        if (begins_with(arrow, "^->")) relation = true;
        else if (!begins_with(arrow, "->")) fail_quoting("expected `->` or `^->` after ", from);
        const auto [to, tail] = arrow_target(arrow.substr(relation ? 3 : 2), "expected target id after arrow");
        const std::optional<std::string> label = label_suffix(tail);
        // `->` stays an association and must have no label. `^->` needs one, and the label picks
        // the kind: `Pay ^-> Login: includes` becomes an Include edge.
        UcEdgeKind kind = UcEdgeKind::Association;
        if (!relation) {
            if (label) fail("association edges (`->`) take no label");
        } else if (label && (*label == "include" || *label == "includes")) {
            kind = UcEdgeKind::Include;
        } else if (label && (*label == "extend" || *label == "extends")) {
            kind = UcEdgeKind::Extend;
        } else {
            fail("expected `: includes` or `: extends` after `^->` edge");
        }
        // An undeclared source takes its role from the arrow: a use case for `^->`, an actor for
        // `->`. An undeclared target becomes a use case, so `Bob -> Login` alone yields actor Bob
        // and case Login.
        if (!known(from)) {
            if (relation) {
                add_case(from);
            } else {
                actors.add(from, model.actors.size());
                model.actors.push_back({std::string(from), std::string(from)});
            }
        }
        // Checked after the source has been registered, so with an undeclared X the line `X -> X`
        // adds one actor and no case.
        if (!known(to)) add_case(to);
        model.edges.push_back({std::string(from), std::string(to), kind});
    });
    return model;
}

} // namespace vorn_parse::diagram::grammar
