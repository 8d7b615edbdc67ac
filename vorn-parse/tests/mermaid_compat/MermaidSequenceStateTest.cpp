/*
 * Runs single sequence and state diagram statements through translate() and compares the native
 * lines, the notes and the diagram type. Each case is wrapped in a small body made of its header,
 * the statement and a fixed last statement, so one table serves both diagram kinds. A statement
 * that is dropped must still leave that last one translated.
 */
#include "vorn-parse/src/mermaid_compat/MermaidCompat.h"

#include <gtest/gtest.h>

namespace vorn_parse::mermaid_compat {
namespace {

TEST(MermaidSequenceState, Statements) {
    // In a message, + activates the receiver and - deactivates the sender, so A-->>-B ends with
    // deactivate A. Characters that a name cannot hold become underscores one by one: a[*] gives
    // a___, whereas [*] alone stays as it is. Keywords match in either case, as LOOP shows, and a
    // closing brace gives neither a line nor a note.
    const struct {
        const char* header;
        const char* statement;
        const char* source; // written lines, "" for none
        const char* note;   // "" for none
    } cases[] = {
        {"sequenceDiagram", "participant A as Alice Smith", "actor A: Alice Smith\n", ""},
        {"sequenceDiagram", "actor \"Big Bob\"", "actor Big_Bob\n", ""},
        {"sequenceDiagram", "A->>+B: Hello  there", "A -> B: Hello there\nactivate B\n", ""},
        {"sequenceDiagram", "A-->>-B: Bye", "A --> B: Bye\ndeactivate A\n", ""},
        {"sequenceDiagram", "A-xB:", "A -> B\n", ""},
        {"sequenceDiagram", "A--)B", "A --> B\n", ""},
        {"sequenceDiagram", "activate A", "activate A\n", ""},
        {"sequenceDiagram", "autonumber", "", "autonumber"},
        {"sequenceDiagram", "autonumber 10", "", "unrecognized statement"},
        {"sequenceDiagram", "LOOP every minute", "", "loop"},
        {"sequenceDiagram", "Note over A: hi", "", "note"},
        {"sequenceDiagram", "A->>+: x", "", "unrecognized statement"},
        {"sequenceDiagram", "A<<B", "", "unrecognized statement"},
        {"stateDiagram-v2", "[*] --> Still", "[*] -> Still\n", ""},
        {"stateDiagram-v2", "Still --> Moving : push it", "Still -> Moving: push it\n", ""},
        {"stateDiagram-v2", "a[*] --> b c", "a___ -> b_c\n", ""},
        {"stateDiagram", "state \"Long wait\" as Wait", "Wait: Long wait\n", ""},
        {"stateDiagram", "state Busy {", "", "composite state"},
        {"stateDiagram", "state fork <<fork>> --> x", "", "composite state"},
        {"stateDiagram", "Fork <<fork>> --> x", "", "state annotation"},
        {"stateDiagram", "Idle : waiting", "Idle: waiting\n", ""},
        {"stateDiagram", "Two words : waiting", "", "unrecognized statement"},
        {"stateDiagram", "Idle", "", "unrecognized statement"},
        {"stateDiagram", "direction LR", "", "direction"},
        {"stateDiagram", "}", "", ""},
    };
    for (const auto& c : cases) {
        // A second statement keeps the translation non-empty whatever the first gives.
        const std::string body = std::string(c.header) + "\n" + c.statement + "\nX-->Y\n";
        const auto t = translate("", body);
        ASSERT_TRUE(t) << c.statement;
        // The same X-->Y is a dashed message in a sequence diagram and keeps its arrow, but is a
        // plain transition in a state diagram and becomes ->.
        const std::string tail = std::string(c.header).starts_with("seq") ? "X --> Y\n" : "X -> Y\n";
        EXPECT_EQ(t->source, c.source + tail) << c.statement;
        const std::vector<MermaidNote> notes =
            *c.note ? std::vector<MermaidNote>{{2, c.note}} : std::vector<MermaidNote>{};
        EXPECT_EQ(t->notes, notes) << c.statement;
        EXPECT_EQ(t->diagram_type, std::string(c.header).starts_with("seq") ? "sequence" : "state");
    }
}

} // namespace
} // namespace vorn_parse::mermaid_compat
