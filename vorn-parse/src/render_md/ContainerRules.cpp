// Markdown rules of raw and prose blocks, of the kinds that hold other blocks (children are
// rendered by render_block itself, with no depth limit) and of the forms, actions and flows that
// share one way of listing their fields.
#include "vorn-parse/src/render_md/MdRules.h"
#include "vorn-parse/src/render_md/MdText.h"
#include "vorn-parse/src/render_md/RenderMd.h"

#include "vorn-parse/src/citation/CiteContext.h"
#include "vorn-parse/src/types/Block.h"

namespace vorn_parse::render_md {
namespace {

// Keeps one string per child in document order, including empty strings; callers that want those
// dropped filter them themselves, as App and SplitPane do.
std::vector<std::string> rendered(const std::vector<Block>& children)
{
    std::vector<std::string> out;
    out.reserve(children.size());
    for (const Block& child : children) out.push_back(render_block(child));
    return out;
}

// Each child rendered and followed by a blank line.
void push_children(Lines& lines, const std::vector<Block>& children)
{
    for (const Block& child : children) {
        lines.push_back(render_block(child));
        lines.emplace_back();
    }
}

// Empty renderings are not filtered here, so a child without output still takes its place between
// separators.
std::string joined_children(const std::vector<Block>& children) { return join(rendered(children), "\n\n"); }

void push_field_lines(Lines& lines, const std::vector<FormField>& fields)
{
    for (const FormField& field : fields) lines.push_back("- " + field.label + (field.required ? " *" : ""));
}

} // namespace

std::string md_rule(const Unknown& b)
{
    Lines lines{"<!-- ::" + b.name + " -->"};
    // The body is kept as it was read between two HTML comments, so the text of an unrecognised
    // block survives while its markers stay invisible in rendered Markdown.
    if (!b.content.empty()) lines.push_back(b.content);
    lines.push_back("<!-- :: -->");
    return join_lines(lines);
}

std::string md_rule(const Markdown& b) { return citation::substitute_text_cites(b.content); }

std::string md_rule(const Section& b)
{
    Lines lines;
    if (b.headline) {
        lines.push_back("## " + *b.headline);
        lines.emplace_back();
    }
    if (b.subtitle) {
        lines.push_back(*b.subtitle);
        lines.emplace_back();
    }
    push_children(lines, b.children);
    // push_children leaves a blank line after the last child, and trimming removes it from the end
    // of the section.
    return trimmed(join_lines(lines));
}

// Writes the content text of the page and does not render its children.
std::string md_rule(const Page& b) { return b.title ? "## " + *b.title + "\n\n" + b.content : b.content; }

std::string md_rule(const Slide& b)
{
    std::vector<std::string> parts;
    if (b.kicker) parts.push_back("**" + *b.kicker + "**");
    // The vector returned by rendered lives until the loop ends, so its strings can be moved out
    // instead of copied.
    for (auto& child : rendered(b.children)) parts.push_back(std::move(child));
    return join(parts, "\n\n");
}

std::string md_rule(const SplitPane& b)
{
    // Only a pane with both sides empty is described by its ratio; otherwise the ratio is dropped
    // and the left children come before the right ones.
    if (b.left.empty() && b.right.empty()) return "**Split Pane** (" + b.ratio + ")";
    std::vector<std::string> parts;
    for (const auto* side : {&b.left, &b.right})
        for (auto& child : rendered(*side))
            if (!child.empty()) parts.push_back(std::move(child));
    return join(parts, "\n\n");
}

std::string md_rule(const AppShell& b) { return joined_children(b.children); }
std::string md_rule(const PanelSlot& b) { return joined_children(b.children); }
std::string md_rule(const Sidebar& b) { return joined_children(b.children); }
std::string md_rule(const Panel& b) { return joined_children(b.children); }
std::string md_rule(const Drawer& b) { return joined_children(b.children); }

std::string md_rule(const TabContent& b) { return "### " + b.tab + "\n\n" + joined_children(b.children); }

std::string md_rule(const Modal& b)
{
    return "### " + (b.title ? *b.title : b.name) + "\n\n" + joined_children(b.children);
}

std::string md_rule(const When& b)
{
    // An expression wins over bind, op and value, which are then ignored. Without one, bind
    // "role", op "==" and value "admin" give "role == admin"; op and value count only when bind is
    // set.
    std::string predicate;
    if (b.expr) {
        predicate = *b.expr;
    } else if (b.bind) {
        std::vector<std::string> parts{*b.bind};
        if (b.op) parts.push_back(*b.op);
        if (b.value) parts.push_back(*b.value);
        predicate = join(parts, " ");
    }
    Lines lines{"*Shown when `" + predicate + "`*", ""};
    push_children(lines, b.children);
    return trimmed(join_lines(lines));
}

std::string md_rule(const App& b)
{
    std::vector<std::string> parts{"## App: " + b.name};
    // Skipping empty children avoids runs of blank lines between the parts.
    for (auto& child : rendered(b.children))
        if (!child.empty()) parts.push_back(std::move(child));
    return join(parts, "\n\n");
}

std::string md_rule(const Form& b)
{
    Lines lines{"**Form**"};
    push_field_lines(lines, *b.fields);
    // The leading newline leaves a blank line before the button. Directly below the last "- "
    // line, Markdown would read the button as a continuation of that list item.
    if (b.submit_label) lines.push_back("\n[" + *b.submit_label + "]");
    return join_lines(lines);
}


std::string md_rule(const Action& b)
{
    // The method's numeric value is the index, so these words must stay in the order of the
    // HttpMethod enumerators; InfraRules.cpp has a table with the same need.
    static constexpr std::string_view methods[] = {"GET", "POST", "PUT", "PATCH", "DELETE"};
    Lines lines{"**" + b.label + "** (" + std::string(methods[static_cast<std::size_t>(b.method)]) + " `" + b.target +
                "`)"};
    push_field_lines(lines, b.fields);
    return join_lines(lines);
}

std::string md_rule(const Flow& b)
{
    Lines lines{b.model ? "**New " + *b.model + "**" : std::string("**Flow**")};
    for (std::size_t i = 0; i < b.steps.size(); ++i) {
        const FlowStep& step = b.steps[i];
        const std::string n = std::to_string(i + 1);
        lines.emplace_back();
        // A step without a title repeats its number: the second becomes "**2. Step 2**". Its
        // children come next and its fields last.
        lines.push_back("**" + n + ". " + (step.title ? *step.title : "Step " + n) + "**");
        for (auto& child : rendered(step.children)) lines.push_back(std::move(child));
        push_field_lines(lines, step.fields);
    }
    // Unlike in Form, the button is written even without a label, then as "[Save]".
    lines.push_back("\n[" + (b.submit_label ? *b.submit_label : std::string("Save")) + "]");
    return join_lines(lines);
}

} // namespace vorn_parse::render_md
