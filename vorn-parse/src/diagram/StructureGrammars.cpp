// Class, entity-relationship and requirement diagrams: structured boxes joined by typed relations.
#include "vorn-parse/src/diagram/DiagramSource.h"
#include "vorn-parse/src/diagram/GrammarSupport.h"
#include "vorn-parse/src/text/Unicode.h"

namespace vorn_parse::diagram::grammar {

namespace {

// Calls `piece` for every non-empty trimmed piece of a comma list.
template <class F>
void for_each_piece(std::string_view list, F&& piece)
{
    // Empty pieces are skipped, so `a, , b` calls `piece` for a and b, and a blank list makes no
    // call. Callers rely on that when they read the first character of a piece.
    while (true) {
        const std::size_t comma = list.find(',');
        const std::string_view item = text::trim(list.substr(0, comma));
        if (!item.empty()) piece(item);
        if (comma == std::string_view::npos) return;
        list.remove_prefix(comma + 1);
    }
}

// Takes the visibility sign off the front, then `()` off the back: `+ area()` becomes a method
// named area with visibility '+'. The piece must not be empty, since front() is read unchecked;
// for_each_piece ensures that.
ClassMember read_member(std::string_view piece)
{
    ClassMember member;
    std::string_view body = piece;
    if (piece.front() == '+' || piece.front() == '-' || piece.front() == '#') {
        member.visibility = piece.front();
        body = text::trim_start(piece.substr(1));
    }
    // The size test comes first because `size() - 2` would wrap around for a shorter body.
    if (body.size() > 1 && body.substr(body.size() - 2) == "()") {
        member.is_method = true;
        body = text::trim_end(body.substr(0, body.size() - 2));
    }
    // A lone `+` or `()` leaves nothing to name; the message quotes the piece as it was before
    // stripping.
    if (body.empty()) fail_quoting("empty member name in ", piece);
    member.name = std::string(body);
    return member;
}

bool is_cardinality_end(char c)
{
    return c == '1' || c == '*';
}

std::optional<ReqRelation> req_relation(std::string_view word)
{
    // The position in this list is cast straight to ReqRelation, so the order here must follow the
    // enumerators. A new relation needs its word at the matching place.
    static constexpr std::string_view words[] = {"satisfies", "verifies", "refines", "traces", "contains", "derives"};
    for (std::size_t i = 0; i < std::size(words); ++i)
        if (word == words[i]) return ReqRelation(i);
    return std::nullopt;
}

} // namespace

// A statement is a class declaration if a colon follows the name, else a relation. `Shape: trait,
// +area(), size` gives the annotation trait, the method area and the field size; `Circle ^->
// Shape` gives an inheritance.
Class parse_class(std::string_view body)
{
    Class model;
    NameIndex index;
    for_each_statement(body, [&](std::string_view line, std::string_view) {
        const auto [id, after_id] = split_leading_id(line);
        if (id.empty()) fail_quoting("expected class or relation, found ", line);
        const std::string_view rest = text::trim_start(after_id);
        if (!rest.empty() && rest.front() == ':') {
            ClassBox box{std::string(id), std::nullopt, {}, {}};
            bool first = true;
            for_each_piece(rest.substr(1), [&](std::string_view piece) {
                // Only the first non-empty piece can be the annotation; a later `enum` is read as
                // a field of that name.
                if (first && (piece == "trait" || piece == "enum")) {
                    box.annotation = std::string(piece);
                } else {
                    ClassMember member = read_member(piece);
                    (member.is_method ? box.methods : box.fields).push_back(std::move(member));
                }
                first = false;
            });
            // The size before the push is the index the new box is about to get, so these two
            // lines must keep their order.
            index.add(id, model.classes.size());
            model.classes.push_back(std::move(box));
            return;
        }
        ClassRelKind kind = ClassRelKind::Association;
        // Length of the three-character arrows; the plain `->` lowers it to 2 and keeps the
        // default kind, Association. The target is read from this position on.
        std::size_t arrow = 3;
        if (begins_with(rest, "*->")) kind = ClassRelKind::Composition;
        else if (begins_with(rest, "o->")) kind = ClassRelKind::Aggregation;
        else if (begins_with(rest, "^->")) kind = ClassRelKind::Inheritance;
        else if (begins_with(rest, "->")) arrow = 2;
        else fail_quoting("expected `:` or a relation arrow (`->`, `*->`, `o->`, `^->`) after ", id);
        const auto [target, tail] = arrow_target(rest.substr(arrow), "expected target class after arrow");
        model.relations.push_back({std::string(id), std::string(target), label_suffix(tail), kind});
    });
    // Has to wait until the statements are read: a class may be declared below a relation that
    // names it, and must not be taken for missing. Boxes made here have a name but no annotation
    // or members.
    append_missing_endpoints(model.relations, index, model.classes,
                             [](const std::string& name) { return ClassBox{name, std::nullopt, {}, {}}; });
    return model;
}

// Follows the scheme of parse_class, with fields in place of members and a cardinality in place of
// the arrow.
Erd parse_erd(std::string_view body)
{
    Erd model;
    NameIndex index;
    for_each_statement(body, [&](std::string_view line, std::string_view) {
        const auto [id, after_id] = split_leading_id(line);
        if (id.empty()) fail_quoting("expected entity or relation, found ", line);
        const std::string_view rest = text::trim_start(after_id);
        if (!rest.empty() && rest.front() == ':') {
            ErdEntity entity{std::string(id), {}};
            // The first word is the field's name, even if it reads `pk`; the rest are modifiers in
            // any order. `id pk unique` sets two flags on id, and a repeated modifier changes
            // nothing.
            for_each_piece(rest.substr(1), [&](std::string_view piece) {
                ErdField field;
                bool first = true;
                std::string_view words = piece;
                while (!words.empty()) {
                    // Steps by whole code points, so that white space outside ASCII ends a word
                    // too and no character is cut in the middle.
                    std::size_t end = 0;
                    while (end < words.size() && !text::is_white_space(text::decode_at(words, end).code))
                        end += text::decode_at(words, end).length;
                    const std::string_view word = words.substr(0, end);
                    words = text::trim_start(words.substr(end));
                    if (first) {
                        field.name = std::string(word);
                        first = false;
                    } else if (word == "pk") {
                        field.pk = true;
                    } else if (word == "fk") {
                        field.fk = true;
                    } else if (word == "unique") {
                        field.unique = true;
                    } else {
                        fail_quoting("unknown field modifier ", word, " (expected pk, fk or unique)");
                    }
                }
                entity.fields.push_back(std::move(field));
            });
            index.add(id, model.entities.size());
            model.entities.push_back(std::move(entity));
            return;
        }
        // The length is tested first, since rest[3] is read afterwards. The four bytes are one
        // end, two dashes and the other end.
        if (rest.size() < 4 || !is_cardinality_end(rest[0]) || rest.substr(1, 2) != "--" ||
            !is_cardinality_end(rest[3]))
            fail_quoting("expected `:` or cardinality (`1--*` etc.) after ", id);
        const auto [target, tail] = arrow_target(rest.substr(4), "expected target entity after cardinality");
        // The flags say whether the left and the right end are many: `1--*` gives false and true.
        model.relations.push_back({std::string(id), std::string(target), label_suffix(tail), rest[0] == '*', rest[3] == '*'});
    });
    append_missing_endpoints(model.relations, index, model.entities,
                             [](const std::string& name) { return ErdEntity{name, {}}; });
    return model;
}

Requirement parse_requirement(std::string_view body)
{
    Requirement model;
    NameIndex index;
    for_each_statement(body, [&](std::string_view line, std::string_view) {
        // The two declaration keywords are tried in turn; a line with neither has to be an edge.
        std::optional<std::string_view> declaration = strip_keyword(line, "requirement");
        const bool is_requirement = declaration.has_value();
        if (!declaration) declaration = strip_keyword(line, "element");
        if (declaration) {
            const auto [id, after_id] = split_leading_id(text::trim_start(*declaration));
            if (id.empty()) fail("expected node id");
            const std::string_view tail = text::trim_start(after_id);
            if (tail.empty() || tail.front() != ':') fail_quoting("expected `: Label` after ", id);
            std::string_view label = text::trim(tail.substr(1));
            std::optional<std::string> statement;
            // Only a requirement splits its label again: `requirement r1: Speed: under 2 s` gives
            // the label Speed and the statement `under 2 s`. An element keeps a second colon as
            // part of its label.
            if (is_requirement) {
                const std::size_t colon = label.find(':');
                if (colon != std::string_view::npos) {
                    const std::string_view said = text::trim(label.substr(colon + 1));
                    if (!said.empty()) statement = std::string(said);
                    label = text::trim(label.substr(0, colon));
                }
            }
            // Covers both `element e1:` and a requirement with a statement but no label before it,
            // so a node is not left without text.
            if (label.empty()) label = id;
            index.add(id, model.nodes.size());
            model.nodes.push_back({std::string(id), std::string(label), std::move(statement), is_requirement});
            return;
        }
        ArrowEdge edge = read_arrow_edge(line);
        const std::optional<std::string>& label = edge.label;
        // The kind of the relation is carried by the edge's label, so here the label is mandatory.
        if (!label) fail("expected a relation kind after `->` edge (e.g. `: satisfies`)");
        const auto kind = req_relation(*label);
        if (!kind)
            fail_quoting("unknown relation ", *label,
                         " (expected satisfies, verifies, refines, traces, contains or derives)");
        model.edges.push_back({std::string(edge.from), std::string(edge.to), *kind});
    });
    // A node known only from edges shows its id as label and counts as an element, having no
    // statement.
    append_missing_endpoints(model.edges, index, model.nodes,
                             [](const std::string& id) { return ReqNode{id, id, std::nullopt, false}; });
    return model;
}

} // namespace vorn_parse::diagram::grammar
