#!/usr/bin/env python3
"""Writes the native document's records, writers and converters from records.txt.

    tools/native-records/generate.py [--out ROOT]

Library side (vorn-parse/src/render_native/generated): the records, the NativeBlock value and the
writers that encode them. Renderer side (VorndocRender/generated): the same records as plain Qt
values with equality, hashing, JSON and the converters that read and write them. The generated
files are checked in; a test runs this script into a scratch folder and compares.
"""
import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

CPP_RESERVED = {
    "alignas", "alignof", "and", "asm", "auto", "bool", "break", "case", "catch", "char", "class",
    "const", "continue", "default", "delete", "do", "double", "else", "enum", "explicit", "export",
    "extern", "false", "float", "for", "friend", "goto", "if", "inline", "int", "long", "mutable",
    "namespace", "new", "not", "operator", "or", "private", "protected", "public", "register",
    "return", "short", "signed", "sizeof", "static", "struct", "switch", "template", "this", "throw",
    "true", "try", "typedef", "typename", "union", "unsigned", "using", "virtual", "void",
    "volatile", "while", "xor",
    # Qt's keyword macros
    "slots", "signals", "emit", "foreach", "forever",
}

SCALARS = {"text", "bool", "u8", "u16", "u32", "i32", "f64"}
SCENE = {"NativeRole", "NativeMarker", "NativeAnchor", "NativePoint", "NativeDiagramScene", "NativeShape"}


def member(name):
    return name + "_" if name in CPP_RESERVED else name


def pascal(name):
    return name[0].upper() + name[1:]


class Schema:
    def __init__(self, path):
        self.records = {}   # name -> [(field, type)]
        self.order = []     # record names in file order
        self.enums = {}     # name -> [case]
        self.variants = {}  # name -> [(number, case, [(field, type)])]
        for raw in open(path, encoding="utf-8"):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            head, _, body = line.partition(": ")
            words = head.split()
            if words[0] == "record":
                self.records[words[1]] = self.fields(body)
                self.order.append(words[1])
            elif words[0] == "enum":
                self.enums[words[1]] = body.split()
            elif words[0] == "case":
                cases = self.variants.setdefault(words[1], [])
                number = int(words[2])
                if number != len(cases) + 1:
                    sys.exit(f"case {words[3]} of {words[1]} is numbered {number}, expected {len(cases) + 1}")
                cases.append((number, words[3], self.fields(body)))
            else:
                sys.exit("unknown line: " + line)

    @staticmethod
    def fields(body):
        out = []
        for item in body.split(", "):
            name, type_ = item.strip().split(" ", 1)
            out.append((name, type_))
        return out

    def holds_blocks(self, t, seen=None):
        """Whether a value of type `t` can hold a NativeBlock, directly or through records it holds."""
        seen = set() if seen is None else seen
        for name in re.findall(r"Native\w+", t):
            if name == "NativeBlock":
                return True
            if name in self.records and name not in seen:
                seen.add(name)
                if any(self.holds_blocks(ft, seen) for _, ft in self.records[name]):
                    return True
        return False

    def block_holders(self):
        """The cases of NativeBlock whose payload can hold blocks."""
        return [c for _, c, fields in self.variants["NativeBlock"]
                if any(self.holds_blocks(t) for _, t in fields)]

    def record_order(self, names):
        """Records in an order where every record follows the records it holds by value."""
        done, out = set(), []

        def visit(name):
            if name in done:
                return
            done.add(name)
            for _, t in self.records[name]:
                for dep in re.findall(r"Native\w+", t):
                    if dep in self.records and dep in names:
                        visit(dep)
            out.append(name)

        for name in names:
            visit(name)
        return out


def cpp_type(t, side):
    text = "std::string" if side == "lib" else "QString"
    if t.endswith("?"):
        return f"std::optional<{cpp_type(t[:-1], side)}>"
    if t.startswith("["):
        return f"std::vector<{cpp_type(t[1:-1], side)}>"
    return {
        "text": text, "bool": "bool", "u8": "std::uint8_t", "u16": "std::uint16_t",
        "u32": "std::uint32_t", "i32": "std::int32_t", "f64": "double",
    }.get(t, t)


def default_init(t):
    if t.endswith("?") or t.startswith("[") or t == "text":
        return ""
    if t in SCALARS:
        return "{}"
    return ""


def struct(name, fields, side, extra=""):
    out = [f"struct {name} {{"]
    if extra:
        out.append(extra)
    for f, t in fields:
        init = default_init(t)
        out.append(f"    {cpp_type(t, side)} {member(f)}{init};")
    out.append("")
    if side == "ren":
        # Field by field, texts by canonical equivalence (Runtime/ValueSemantics.h).
        if fields:
            terms = " &&\n               ".join(f"valueEqual(a.{member(f)}, b.{member(f)})" for f, _ in fields)
            out.append(f"    friend bool operator==(const {name}& a, const {name}& b)\n    {{\n        return {terms};\n    }}")
        else:
            out.append(f"    friend bool operator==(const {name}&, const {name}&) {{ return true; }}")
    out.append("};")
    return "\n".join(l for l in out if l != "" or side == "ren") + "\n"


HEADER_NOTE = "// Generated by tools/native-records/generate.py from records.txt; edit those, not this file.\n"


def inline_cases(cases, side):
    """Cases whose payload is one text: the renderer's side keeps those inside the value itself."""
    return [c for _, c, f in cases if side == "ren" and len(f) == 1 and f[0][1] == "text"]


def variant_class(name, cases, side, case_ns, nested=False):
    """A tagged value of one of the cases: the tag plus the owned payload. `nested`: a case can hold
    values of this type, which are then copied, compared and released without recursion."""
    enumerators = ",\n".join(f"        {c} = {n}" for n, c, _ in cases)
    copy = ""
    adopt = ""
    if side == "ren":
        copy = f"""    {name}(const {name}& other);
    {name}& operator=(const {name}& other);
    friend bool operator==(const {name}& a, const {name}& b);
    std::size_t hashValue(std::size_t seed) const;
"""
        # The reader builds each payload where it will live instead of moving it in.
        adopt = f"""    friend void read(Reader& in, {name}& v);
    template <class T>
    void adopt(T* payload) noexcept
    {{
        destroy();
        case_ = T::kCase;
        payload_ = payload;
    }}
"""
    inlined = inline_cases(cases, side)
    move = f"""    {name}({name}&& other) noexcept : case_(other.case_), payload_(other.payload_) {{ other.payload_ = nullptr; }}"""
    storage = ""
    if inlined:
        move = f"""    {name}({name}&& other) noexcept : case_(other.case_), payload_(nullptr) {{ takeFrom(other); }}"""
        adopt += f"""    // A new payload of one text, built in the inline room.
    template <class T>
    T* emplaceInline()
    {{
        static_assert(sizeof(T) <= sizeof(inline_) && alignof(T) <= alignof(QString));
        destroy();
        T* payload = ::new (static_cast<void*>(inline_)) T();
        case_ = T::kCase;
        payload_ = payload;
        return payload;
    }}
    // Moves `other`'s payload over, out of its inline room into this one's.
    void takeFrom({name}& other) noexcept;
"""
        storage = """    // A payload of one text (a case the reader builds in place) lives here instead of on the heap.
    alignas(QString) unsigned char inline_[sizeof(QString)];
"""
    if nested:
        adopt += f"""    // The payload copied from `other` (of this case); blocks below it that hold blocks themselves are
    // left to the copy in progress.
    void copyPayload(const {name}& other);
    // Whether the payloads of `a` and `b` (both present, of one case) are equal.
    static bool payloadsEqual(const {name}& a, const {name}& b);
"""
    return f"""// One of {len(cases)} cases; the case's number is its wire tag. Owns its payload.
class {name} {{
public:
    enum class Case : std::int32_t {{
{enumerators}
    }};

    // Empty: holds no payload; only a place to read a block into.
    {name}() : case_(Case{{1}}), payload_(nullptr) {{}}
    template <class T>
    {name}(T payload) : case_(T::kCase), payload_(new T(std::move(payload))) {{}}
{move}
    {name}& operator=({name}&& other) noexcept;
{copy}    ~{name}() {{ destroy(); }}

    Case kind() const {{ return case_; }}
    bool empty() const {{ return payload_ == nullptr; }}
    std::int32_t caseNumber() const {{ return static_cast<std::int32_t>(case_); }}

    template <class T>
    T* get_if() {{ return case_ == T::kCase && payload_ ? static_cast<T*>(payload_) : nullptr; }}
    template <class T>
    const T* get_if() const {{ return case_ == T::kCase && payload_ ? static_cast<const T*>(payload_) : nullptr; }}

private:
{adopt}    void destroy() noexcept;

    Case case_;
    void* payload_;
{storage}}};
"""


def case_structs(variant, cases, side, ns):
    out = [f"namespace {ns} {{\n"]
    for n, c, fields in cases:
        extra = f"    static constexpr {variant}::Case kCase = {variant}::Case::{c};\n"
        if side == "ren":
            extra += "    VORNDOC_POOLED_PAYLOAD\n"
        out.append(struct(pascal(c), fields, side, extra))
    out.append(f"}} // namespace {ns}\n")
    return "\n".join(out)


def nested_work(variant, ns, holders):
    """What copies, compares and releases a deep tree of blocks from lists instead of by recursion."""
    cases = "\n".join(f"    case {variant}::Case::{c}:" for c in holders)
    deletes = "\n".join(f"    case {variant}::Case::{c}: delete static_cast<{ns}::{pascal(c)}*>(payload); break;"
                        for c in holders)
    return f"""namespace {{

// A tree of blocks built in memory can be far deeper than the reader lets a document be (it caps
// nesting), and deeper than the stack can follow: a copy, a comparison or a release recurses through a
// payload's fields into the blocks it holds, once per level. So a block that holds blocks leaves the
// blocks below it that hold blocks themselves to the outermost operation of its kind on this thread,
// which works through them from a list. Blocks that hold none (most of a document) go straight through.
struct PendingBlockCopies {{
    std::vector<std::pair<{variant}*, const {variant}*>> pending;
}};
struct PendingBlockComparisons {{
    std::vector<std::pair<const {variant}*, const {variant}*>> pending;
}};
struct PendingBlockReleases {{
    std::vector<std::pair<{variant}::Case, void*>> pending;
}};
// The lists of the operations in progress on this thread (none: nullptr). Plain pointers to the
// outermost operation's own lists, so nothing is left to destroy when the thread ends.
thread_local PendingBlockCopies* blockCopiesInProgress = nullptr;
thread_local PendingBlockComparisons* blockComparisonsInProgress = nullptr;
thread_local PendingBlockReleases* blockReleasesInProgress = nullptr;

bool caseHoldsBlocks({variant}::Case kind)
{{
    switch (kind) {{
{cases}
        return true;
    default:
        return false;
    }}
}}

void deleteBlockHolder({variant}::Case kind, void* payload) noexcept
{{
    switch (kind) {{
{deletes}
    default: break;
    }}
}}

void releaseBlockHolder({variant}::Case kind, void* payload) noexcept
{{
    if (PendingBlockReleases* releases = blockReleasesInProgress) {{
        try {{
            releases->pending.emplace_back(kind, payload);
            return;
        }} catch (...) {{
            // No room on the list: this one is released here, its blocks still go on the list.
        }}
        deleteBlockHolder(kind, payload);
        return;
    }}
    PendingBlockReleases releases;
    blockReleasesInProgress = &releases;
    deleteBlockHolder(kind, payload);
    while (!releases.pending.empty()) {{
        const auto [next, nextPayload] = releases.pending.back();
        releases.pending.pop_back();
        deleteBlockHolder(next, nextPayload);
    }}
    blockReleasesInProgress = nullptr;
}}

}} // namespace

"""


def destroy_and_move(variant, cases, ns, side, holders=None):
    inlined = inline_cases(cases, side)
    lines = [nested_work(variant, ns, holders)] if holders else []
    lines += [f"void {variant}::destroy() noexcept", "{"]
    if holders:
        lines += ["    if (payload_ && caseHoldsBlocks(case_)) {", "        releaseBlockHolder(case_, payload_);",
                  "        payload_ = nullptr;", "        return;", "    }"]
    lines += ["    switch (case_) {"]
    for n, c, _ in cases:
        t = f"{ns}::{pascal(c)}"
        if c in inlined:
            lines.append(f"    case Case::{c}:")
            lines.append(f"        if (payload_ == inline_) static_cast<{t}*>(payload_)->~{pascal(c)}();")
            lines.append(f"        else delete static_cast<{t}*>(payload_);")
            lines.append("        break;")
        else:
            lines.append(f"    case Case::{c}: delete static_cast<{t}*>(payload_); break;")
    lines += ["    }", "    payload_ = nullptr;", "}", ""]
    if inlined:
        lines += [f"{variant}& {variant}::operator=({variant}&& other) noexcept", "{",
                  "    if (this != &other) {", "        destroy();", "        takeFrom(other);", "    }",
                  "    return *this;", "}", ""]
        lines += [f"void {variant}::takeFrom({variant}& other) noexcept", "{", "    case_ = other.case_;",
                  "    if (other.payload_ != other.inline_) {", "        payload_ = other.payload_;",
                  "        other.payload_ = nullptr;", "        return;", "    }", "    switch (case_) {"]
        for c in inlined:
            t = f"{ns}::{pascal(c)}"
            lines.append(f"    case Case::{c}: payload_ = ::new (static_cast<void*>(inline_)) {t}(std::move(*static_cast<{t}*>(other.payload_))); break;")
        lines += ["    default: break;", "    }", "    other.destroy();", "}", ""]
    else:
        lines += [f"{variant}& {variant}::operator=({variant}&& other) noexcept", "{",
                  "    if (this != &other) {", "        destroy();", "        case_ = other.case_;",
                  "        payload_ = other.payload_;", "        other.payload_ = nullptr;", "    }",
                  "    return *this;", "}", ""]
    if side == "ren" and holders:
        lines += [f"{variant}::{variant}(const {variant}& other) : case_(other.case_), payload_(nullptr)", "{",
                  "    if (!other.payload_) return;",
                  "    if (!caseHoldsBlocks(case_)) {", "        copyPayload(other);", "        return;", "    }",
                  "    if (PendingBlockCopies* copies = blockCopiesInProgress) {",
                  "        copies->pending.emplace_back(this, &other);", "        return;", "    }",
                  "    PendingBlockCopies copies;", "    blockCopiesInProgress = &copies;", "    try {",
                  "        copyPayload(other);", "        while (!copies.pending.empty()) {",
                  "            const auto [to, from] = copies.pending.back();", "            copies.pending.pop_back();",
                  "            to->copyPayload(*from);", "        }", "    } catch (...) {",
                  "        // What was copied so far goes; the blocks still on the list are empty.",
                  "        blockCopiesInProgress = nullptr;", "        destroy();", "        throw;", "    }",
                  "    blockCopiesInProgress = nullptr;", "}", ""]
        lines += [f"void {variant}::copyPayload(const {variant}& other)", "{", "    switch (case_) {"]
        for n, c, _ in cases:
            t = f"{ns}::{pascal(c)}"
            lines.append(f"    case Case::{c}: payload_ = new {t}(*static_cast<const {t}*>(other.payload_)); break;")
        lines += ["    }", "}", ""]
    elif side == "ren":
        lines += [f"{variant}::{variant}(const {variant}& other) : case_(other.case_), payload_(nullptr)", "{",
                  "    if (!other.payload_) return;", "    switch (case_) {"]
        for n, c, _ in cases:
            t = f"{ns}::{pascal(c)}"
            lines.append(f"    case Case::{c}: payload_ = new {t}(*static_cast<const {t}*>(other.payload_)); break;")
        lines += ["    }", "}", ""]
    if side == "ren":
        lines += [f"{variant}& {variant}::operator=(const {variant}& other)", "{",
                  "    if (this != &other) *this = " + variant + "(other);", "    return *this;", "}", ""]
        if holders:
            lines += [f"bool operator==(const {variant}& a, const {variant}& b)", "{",
                      "    if (a.case_ != b.case_) return false;",
                      "    if (!a.payload_ || !b.payload_) return a.payload_ == b.payload_;",
                      f"    if (!caseHoldsBlocks(a.case_)) return {variant}::payloadsEqual(a, b);",
                      "    // Below the outermost comparison a pair counts as equal here and is compared from the list;",
                      "    // the payloads' equality is the conjunction of their fields', so the answer is the same.",
                      "    if (PendingBlockComparisons* comparisons = blockComparisonsInProgress) {",
                      "        comparisons->pending.emplace_back(&a, &b);", "        return true;", "    }",
                      "    PendingBlockComparisons comparisons;", "    blockComparisonsInProgress = &comparisons;",
                      "    bool equal = false;", "    try {", f"        equal = {variant}::payloadsEqual(a, b);",
                      "        while (equal && !comparisons.pending.empty()) {",
                      "            const auto [x, y] = comparisons.pending.back();",
                      "            comparisons.pending.pop_back();", f"            equal = {variant}::payloadsEqual(*x, *y);",
                      "        }", "    } catch (...) {", "        blockComparisonsInProgress = nullptr;", "        throw;",
                      "    }", "    blockComparisonsInProgress = nullptr;", "    return equal;", "}", ""]
            lines += [f"bool {variant}::payloadsEqual(const {variant}& a, const {variant}& b)", "{", "    switch (a.case_) {"]
        else:
            lines += [f"bool operator==(const {variant}& a, const {variant}& b)", "{",
                      "    if (a.case_ != b.case_) return false;",
                      "    if (!a.payload_ || !b.payload_) return a.payload_ == b.payload_;", "    switch (a.case_) {"]
        for n, c, _ in cases:
            t = f"{ns}::{pascal(c)}"
            lines.append(f"    case {variant}::Case::{c}: return *static_cast<const {t}*>(a.payload_) == "
                         f"*static_cast<const {t}*>(b.payload_);")
        lines += ["    }", "    return false;", "}", ""]
        lines += [f"std::size_t {variant}::hashValue(std::size_t seed) const", "{",
                  "    Hasher h(seed);", "    h.add(std::uint64_t(caseNumber() - 1)); // the case's place from 0",
                  "    if (!payload_) return h.value();", "    switch (case_) {"]
        for n, c, _ in cases:
            lines.append(f"    case Case::{c}: hashInto(h, *static_cast<const {ns}::{pascal(c)}*>(payload_)); break;")
        lines += ["    }", "    return h.value();", "}", ""]
    return "\n".join(lines)


def chunks(seq, n):
    size = (len(seq) + n - 1) // n
    return [seq[i:i + size] for i in range(0, len(seq), size)]


def write_file(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)


# ---------------------------------------------------------------------------------------------- library

LIB_DIR = "vorn-parse/src/render_native/generated"
LIB_NS = "vorn_parse::render_native"


def lib_files(s):
    files = {}
    blocks = s.variants["NativeBlock"]
    lib_records = [r for r in s.order if r not in SCENE]
    ordered = s.record_order(lib_records)

    files["NativeBlock.h"] = f"""#pragma once
{HEADER_NOTE}// The unit of the native document: one block of one of the cases, containers owning their children.
// Build one from its case's payload (`NativeBlock(block::Markdown{{"text"}})`).
#include <cstdint>
#include <utility>

namespace {LIB_NS} {{

{variant_class("NativeBlock", blocks, "lib", "block")}
}} // namespace {LIB_NS}
"""
    body = []
    for r in ordered:
        body.append(struct(r, s.records[r], "lib"))
    files["NativeRecords.h"] = f"""#pragma once
{HEADER_NOTE}// The records of the native document, fields in wire order.
#include "vorn-parse/src/diagram_scene/Scene.h"
#include "vorn-parse/src/render_native/generated/NativeBlock.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {LIB_NS} {{

using diagram_scene::NativeDiagramScene;

{chr(10).join(body)}
}} // namespace {LIB_NS}
"""
    files["NativeBlockCases.h"] = f"""#pragma once
{HEADER_NOTE}// The payload of every case of NativeBlock, fields in wire order.
#include "vorn-parse/src/render_native/generated/NativeRecords.h"

namespace {LIB_NS} {{

{case_structs("NativeBlock", blocks, "lib", "block")}
}} // namespace {LIB_NS}
"""
    decls = "\n".join(f"void put(ByteWriter& out, {r}&& v);" for r in ordered)
    files["NativeWrite.h"] = f"""#pragma once
{HEADER_NOTE}// Writers of the native document: each appends its value's encoding and releases the value.
#include "vorn-parse/src/render_native/generated/NativeRecords.h"
#include "vorn-parse/src/render_native/WriteHelpers.h"

namespace {LIB_NS} {{

{decls}
void put(ByteWriter& out, NativeBlock&& v);

}} // namespace {LIB_NS}
"""
    rec_defs = []
    for r in ordered:
        lines = [f"void put(ByteWriter& out, {r}&& v)", "{"]
        for f, _ in s.records[r]:
            lines.append(f"    put(out, std::move(v.{member(f)}));")
        lines.append("}")
        rec_defs.append("\n".join(lines))
    files["NativeWriteRecords.cpp"] = f"""{HEADER_NOTE}#include "vorn-parse/src/render_native/generated/NativeWrite.h"

namespace {LIB_NS} {{

{(chr(10) * 2).join(rec_defs)}

}} // namespace {LIB_NS}
"""
    case_decls = "\n".join(f"void put_payload(ByteWriter& out, block::{pascal(c)}&& v);" for _, c, _ in blocks)
    files["NativeWriteCases.h"] = f"""#pragma once
{HEADER_NOTE}// The payload writer of each case; NativeBlock's writer picks one by the case.
#include "vorn-parse/src/render_native/generated/NativeBlockCases.h"
#include "vorn-parse/src/render_native/generated/NativeWrite.h"

namespace {LIB_NS} {{

{case_decls}

}} // namespace {LIB_NS}
"""
    for i, part in enumerate(chunks(blocks, 4)):
        defs = []
        for _, c, fields in part:
            lines = [f"void put_payload(ByteWriter& out, block::{pascal(c)}&& v)", "{"]
            for f, _ in fields:
                lines.append(f"    put(out, std::move(v.{member(f)}));")
            lines.append("}")
            defs.append("\n".join(lines))
        files[f"NativeWriteCases{i + 1}.cpp"] = f"""{HEADER_NOTE}#include "vorn-parse/src/render_native/generated/NativeWriteCases.h"

namespace {LIB_NS} {{

{(chr(10) * 2).join(defs)}

}} // namespace {LIB_NS}
"""
    dispatch = [f"void put(ByteWriter& out, NativeBlock&& v)", "{", "    out.i32(v.caseNumber());",
                "    if (v.empty()) throw std::logic_error(\"an empty native block cannot be written\");",
                "    switch (v.kind()) {"]
    for _, c, _ in blocks:
        dispatch.append(f"    case NativeBlock::Case::{c}: put_payload(out, std::move(*v.get_if<block::{pascal(c)}>())); break;")
    dispatch += ["    }", "}"]
    files["NativeBlock.cpp"] = f"""{HEADER_NOTE}#include "vorn-parse/src/render_native/generated/NativeWriteCases.h"

#include <stdexcept>

namespace {LIB_NS} {{

{destroy_and_move("NativeBlock", blocks, "block", "lib")}
{chr(10).join(dispatch)}

}} // namespace {LIB_NS}
"""
    return {os.path.join(LIB_DIR, k): v for k, v in files.items()}


# --------------------------------------------------------------------------------------------- renderer

REN_DIR = "VorndocRender/generated"
REN_NS = "VorndocRender"


def ren_files(s):
    files = {}
    blocks = s.variants["NativeBlock"]
    shapes = s.variants["NativeShape"]
    ordered = s.record_order(s.order)
    enums = []
    for e, cases in s.enums.items():
        items = ",\n".join(f"    {c}{' = 1' if i == 0 else ''}" for i, c in enumerate(cases))
        enums.append(f"enum class {e} : std::int32_t {{\n{items}\n}};\n")
    records = [struct(r, s.records[r], "ren") for r in ordered]
    files["NativeRecords.h"] = f"""#pragma once
{HEADER_NOTE}// The renderer's records of a parsed document: plain values, fields in wire order, compared and
// hashed memberwise. NativeBlock and NativeShape hold one case's payload.
#include "VorndocRender/Runtime/PayloadPool.h"
#include "VorndocRender/Runtime/ValueSemantics.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace {REN_NS} {{

class Hasher;
class Reader;

{chr(10).join(enums)}
{variant_class("NativeShape", shapes, "ren", "shape")}
{variant_class("NativeBlock", blocks, "ren", "block", nested=True)}
{chr(10).join(records)}
{case_structs("NativeShape", shapes, "ren", "shape")}
{case_structs("NativeBlock", blocks, "ren", "block")}
}} // namespace {REN_NS}
"""
    all_types = list(s.enums) + ordered + ["NativeShape", "NativeBlock"]
    conv_decls = []
    for t in all_types:
        conv_decls.append(f"""void read(Reader& in, {t}& v);
void write(Writer& out, const {t}& v);
void hashInto(Hasher& h, const {t}& v);
QJsonValue toJson(const {t}& v);
struct FfiConverterType{t} {{
    static {t} read(Reader& in) {{ {t} v{{}}; {REN_NS}::read(in, v); return v; }}
    static void write(const {t}& v, Writer& out) {{ {REN_NS}::write(out, v); }}
}};
{t} FfiConverterType{t}_lift(ForeignBuffer buf);
ForeignBuffer FfiConverterType{t}_lower(const {t}& v);
""")
    for _, c, _ in blocks:
        conv_decls.append(f"void read(Reader& in, block::{pascal(c)}& v);\nvoid write(Writer& out, const block::{pascal(c)}& v);\n"
                          f"void hashInto(Hasher& h, const block::{pascal(c)}& v);\nQJsonValue toJson(const block::{pascal(c)}& v);")
    for _, c, _ in shapes:
        conv_decls.append(f"void read(Reader& in, shape::{pascal(c)}& v);\nvoid write(Writer& out, const shape::{pascal(c)}& v);\n"
                          f"void hashInto(Hasher& h, const shape::{pascal(c)}& v);\nQJsonValue toJson(const shape::{pascal(c)}& v);")
    hashes = "\n".join(f"inline std::size_t qHash(const {t}& v, std::size_t seed = 0) {{ return hashOf(v, seed); }}"
                       for t in ordered + ["NativeShape", "NativeBlock"])
    files["NativeConverters.h"] = f"""#pragma once
{HEADER_NOTE}// Reading, writing, hashing and JSON of every record; the FfiConverterType… structs and the
// …_lift and …_lower functions carry one whole value from or into one buffer.
#include "VorndocRender/generated/NativeRecords.h"
#include "VorndocRender/Runtime/Converters.h"

namespace {REN_NS} {{

{chr(10).join(conv_decls)}

{hashes}

}} // namespace {REN_NS}
"""

    def rw_body(t, fields, prefix=""):
        r = [f"void read(Reader& in, {prefix}{t}& v)", "{"]
        w = [f"void write(Writer& out, const {prefix}{t}& v)", "{"]
        h = [f"void hashInto(Hasher& h, const {prefix}{t}& v)", "{"]
        j = [f"QJsonValue toJson(const {prefix}{t}& v)", "{", "    QJsonObject o;"]
        for f, _ in fields:
            m = member(f)
            r.append(f"    {REN_NS}::read(in, v.{m});")
            w.append(f"    {REN_NS}::write(out, v.{m});")
            h.append(f"    hashInto(h, v.{m});")
            j.append(f"    o.insert(QStringLiteral(\"{f}\"), toJson(v.{m}));")
        if not fields:
            r.append("    (void)in; (void)v;")
            w.append("    (void)out; (void)v;")
            h.append("    (void)h; (void)v;")
        j.append("    return o;")
        return "\n".join(r + ["}"]) + "\n\n" + "\n".join(w + ["}"]) + "\n\n" + "\n".join(h + ["}"]) + "\n\n" + "\n".join(j + ["}"])

    def lift_lower(t):
        return f"""{t} FfiConverterType{t}_lift(ForeignBuffer buf)
{{
    return liftFromBuffer<{t}>(buf);
}}

ForeignBuffer FfiConverterType{t}_lower(const {t}& v)
{{
    return lowerIntoBuffer(v);
}}"""

    rec_defs = []
    for e, cases in s.enums.items():
        names = ", ".join(f'"{c}"' for c in cases)
        rec_defs.append(f"""void read(Reader& in, {e}& v)
{{
    v = static_cast<{e}>(readCase(in, {len(cases)}));
}}

void write(Writer& out, const {e}& v)
{{
    out.writeInt32(static_cast<std::int32_t>(v));
}}

void hashInto(Hasher& h, const {e}& v)
{{
    h.add(std::uint64_t(static_cast<std::int32_t>(v) - 1));
}}

QJsonValue toJson(const {e}& v)
{{
    static const char* const names[] = {{{names}}};
    return QString::fromLatin1(names[static_cast<int>(v) - 1]);
}}

{lift_lower(e)}""")
    for r in ordered:
        rec_defs.append(rw_body(r, s.records[r]) + "\n\n" + lift_lower(r))
    files["NativeConvertersRecords.cpp"] = f"""{HEADER_NOTE}#include "VorndocRender/generated/NativeConverters.h"

#include <QJsonObject>

namespace {REN_NS} {{

{(chr(10) * 2).join(rec_defs)}

}} // namespace {REN_NS}
"""

    def variant_defs(variant, cases, ns):
        d = [f"void read(Reader& in, {variant}& v)", "{", "    NestingGuard nested(in);" if variant == "NativeBlock" else "",
             f"    switch (readCase(in, {len(cases)})) {{"]
        inlined = inline_cases(cases, "ren")
        for n, c, _ in cases:
            t = f"{ns}::{pascal(c)}"
            if c in inlined:
                d.append(f"    case {n}: read(in, *v.emplaceInline<{t}>()); break;")
            else:
                d.append(f"    case {n}: {{ auto p = std::make_unique<{t}>(); read(in, *p); v.adopt(p.release()); break; }}")
        d += ["    }", "}", ""]
        d += [f"void write(Writer& out, const {variant}& v)", "{", "    out.writeInt32(v.caseNumber());",
              f"    if (v.empty()) return write(out, {ns}::{pascal(cases[0][1])}{{}});", "    switch (v.kind()) {"]
        for n, c, _ in cases:
            d.append(f"    case {variant}::Case::{c}: write(out, *v.get_if<{ns}::{pascal(c)}>()); break;")
        d += ["    }", "}", ""]
        d += [f"void hashInto(Hasher& h, const {variant}& v)", "{", "    h.add(std::uint64_t(v.hashValue(0)));", "}", ""]
        d += [f"QJsonValue toJson(const {variant}& v)", "{", "    QJsonObject o;", "    if (v.empty()) return o;",
              "    switch (v.kind()) {"]
        for n, c, _ in cases:
            d.append(f"    case {variant}::Case::{c}: o = toJson(*v.get_if<{ns}::{pascal(c)}>()).toObject(); "
                     f"o.insert(QStringLiteral(\"case\"), QStringLiteral(\"{c}\")); break;")
        d += ["    }", "    return o;", "}", ""]
        d.append(lift_lower(variant))
        return "\n".join(l for l in d if l != "" or True)

    shape_defs = [rw_body(pascal(c), f, "shape::") for _, c, f in shapes]
    files["NativeConvertersShapes.cpp"] = f"""{HEADER_NOTE}#include "VorndocRender/generated/NativeConverters.h"
#include "VorndocRender/Runtime/Hasher.h"

#include <QJsonObject>

namespace {REN_NS} {{

{(chr(10) * 2).join(shape_defs)}

{variant_defs("NativeShape", shapes, "shape")}

{destroy_and_move("NativeShape", shapes, "shape", "ren")}
}} // namespace {REN_NS}
"""
    for i, part in enumerate(chunks(blocks, 4)):
        defs = [rw_body(pascal(c), f, "block::") for _, c, f in part]
        files[f"NativeConvertersCases{i + 1}.cpp"] = f"""{HEADER_NOTE}#include "VorndocRender/generated/NativeConverters.h"

#include <QJsonObject>

namespace {REN_NS} {{

{(chr(10) * 2).join(defs)}

}} // namespace {REN_NS}
"""
    files["NativeBlock.cpp"] = f"""{HEADER_NOTE}#include "VorndocRender/generated/NativeConverters.h"
#include "VorndocRender/Runtime/Hasher.h"

#include <QJsonObject>

namespace {REN_NS} {{

{variant_defs("NativeBlock", blocks, "block")}

{destroy_and_move("NativeBlock", blocks, "block", "ren", s.block_holders())}
}} // namespace {REN_NS}
"""
    return {os.path.join(REN_DIR, k): v for k, v in files.items()}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.normpath(os.path.join(HERE, "..", "..")))
    args = ap.parse_args()
    schema = Schema(os.path.join(HERE, "records.txt"))
    if len(schema.variants["NativeBlock"]) != 132:
        sys.exit("NativeBlock has %d cases" % len(schema.variants["NativeBlock"]))
    for path, text in {**lib_files(schema), **ren_files(schema)}.items():
        write_file(args.out, path, text)


if __name__ == "__main__":
    main()
