#!/usr/bin/env python3
"""Lists file-local names that two source files of one target both define.

Unity builds compile a target's files in batches of one translation unit each, so what one file keeps
to itself (anonymous-namespace or `static` functions and variables, namespace-scope constants, types
in an anonymous namespace) is seen by the files after it in the batch. Two definitions of one name
either stop the build once a new file moves them into one batch, or, worse, become overloads and a
call silently takes the other file's. Which files share a batch changes as files come and go, so any
name two files of a target define is reported, not only those that share a batch today.

Usage: check-unity-names.py BUILD_DIR
The targets and their files are read from the batches CMake generated for BUILD_DIR (the unity
files its compile_commands.json lists). Exits 1 and prints each clash when there is one.
"""
import json
import os
import re
import sys
from collections import defaultdict

# Comments, string and character literals and preprocessor lines, blanked out before the tokens are
# read (literals become "", line breaks stay so that offsets still give line numbers).
_BLANKED = re.compile(
    r"""
      //[^\n]*|/\*.*?\*/
    | (?:u8|[uUL])?R"(?P<delim>[^()\\\s]{0,16})\(.*?\)(?P=delim)"
    | (?:u8|[uUL])?"(?:\\.|[^"\\\n])*"
    | (?<![\w'])(?:u8|[uUL])?'(?:\\.|[^'\\\n])+'
    | ^[ \t]*\#(?:\\\n|[^\n])*
    """,
    re.VERBOSE | re.MULTILINE | re.DOTALL,
)
_TOKEN = re.compile(r"""([A-Za-z_]\w*)|(::)|(""|\.?\d(?:[\w.']|[eEpP][+-])*)|([^\s\w])""")
_KINDS = (None, "ident", "scope", "literal", "punct")


def _blank(m):
    text = m.group(0)
    breaks = "\n" * text.count("\n")
    return (" " if text[0] in "/#" else '""') + breaks


def tokens(text):
    """(kind, text, offset) for every token that matters to declarations, and the text they index."""
    clean = _BLANKED.sub(_blank, text)
    return [(_KINDS[m.lastindex], m.group(), m.start()) for m in _TOKEN.finditer(clean)], clean


_NOT_A_NAME = {
    "alignas", "decltype", "noexcept", "sizeof", "alignof", "static_assert", "requires", "__attribute__",
    "operator", "return", "throw", "new", "delete", "typeid",
}
_TYPE_KEYS = {"class", "struct", "union", "enum"}


def _skip_balanced(toks, i, open_, close):
    """Index just past the token that closes the bracket at toks[i]."""
    depth = 0
    while i < len(toks):
        value = toks[i][1]
        if value == open_:
            depth += 1
        elif value == close:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def _skip_template_head(toks, i):
    """Index past `template <...>` starting at the `<`, counting nested angle and round brackets."""
    depth = 0
    while i < len(toks):
        value = toks[i][1]
        if value == "(":
            i = _skip_balanced(toks, i, "(", ")")
            continue
        if value == "<":
            depth += 1
        elif value == ">":
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def _outside_brackets(words):
    """The words of a statement that stand outside its round brackets."""
    depth = 0
    kept = []
    for word in words:
        if word == "(":
            depth += 1
        elif word == ")":
            depth -= 1
        elif depth == 0:
            kept.append(word)
    return kept


def _is_macro(name):
    return name.isupper()  # TEST, Q_DECLARE_METATYPE, BENCHMARK


def _declared(statement, local_scope):
    """The (kind, name, line) a namespace-scope statement defines with internal linkage, if any."""
    words = [t[1] for t in statement]
    if not words or words[0] in ("using", "typedef", "friend", "static_assert", "namespace"):
        # An alias may be declared again for the same type; what it stands for tells the two apart.
        if words and words[0] == "using" and len(words) > 2 and words[1] != "namespace" and words[2] == "=":
            return ("alias " + " ".join(words[3:]), words[1], statement[1][2]) if local_scope else None
        if words and words[0] == "typedef" and local_scope:
            idents = [k for k, t in enumerate(statement) if t[0] == "ident"]
            if not idents:
                return None
            last = idents[-1]
            aliased = " ".join(words[1:last] + words[last + 1 :])
            return ("alias " + aliased, statement[last][1], statement[last][2])
        return None
    if "extern" in words:
        return None
    # Types: a class, struct, union or enum defined here.
    if words[0] in _TYPE_KEYS or (words[0] in ("static", "inline", "constexpr") and len(words) > 1 and words[1] in _TYPE_KEYS):
        start = words.index(next(w for w in words if w in _TYPE_KEYS))
        j = start + 1
        if j < len(words) and words[j] in ("class", "struct"):
            j += 1  # enum class
        while j < len(statement) and statement[j][1] == "[":
            j = _skip_balanced(statement, j, "[", "]")
        if j < len(statement) and statement[j][0] == "ident" and local_scope and "{" in words[j:]:
            return ("type", statement[j][1], statement[j][2])
        return None
    # Functions and variables: the declarator's name is the last plain identifier before the first
    # bracket, initialiser or end at this level (template arguments of the type are skipped).
    angle = 0
    name = None
    is_function = False
    for k, (kind, value, line) in enumerate(statement):
        if value == "<" and k > 0 and statement[k - 1][0] == "ident":
            angle += 1
            continue
        if value == ">" and angle:
            angle -= 1
            continue
        if angle:
            continue
        if value == "[" and k + 1 < len(statement) and statement[k + 1][1] == "[":
            continue  # an attribute; its words are not names
        if value in ("(", "=", "{", ";", "[", ",", ":"):
            if value == ":" and k > 0 and statement[k - 1][1] == ":":
                continue
            prev = statement[k - 1] if k > 0 else None
            if prev and prev[0] == "ident" and prev[1] not in _NOT_A_NAME:
                before = statement[k - 2][1] if k > 1 else ""
                if before in ("::", "operator", "."):
                    return None  # a member defined out of line, or an operator
                name = prev
                is_function = value == "("
            break
    if name is None:
        return None
    specifiers = words[: statement.index(name)]
    if is_function:
        if local_scope or "static" in specifiers:
            return ("function", name[1], name[2])
        return None
    if local_scope or "static" in specifiers:
        return ("variable", name[1], name[2])
    # A namespace-scope constant has internal linkage too, unless it is inline.
    if "inline" in specifiers:
        return None
    if "constexpr" in specifiers or (specifiers and specifiers[-1] == "const") or (
        "const" in specifiers and "*" not in specifiers and "&" not in specifiers
    ):
        return ("variable", name[1], name[2])
    return None


def local_names(text):
    """Every (qualified name, kind, line) a source file defines for itself at namespace scope."""
    toks, clean = tokens(text)
    found = []
    scopes = []  # (named namespace or None for an anonymous one or an extern "C" block, is_anonymous)
    statement = []
    i = 0
    n = len(toks)

    def qualified(name):
        return "::".join([s for s, _ in scopes if s] + [name])

    def local_scope():
        return any(anonymous for _, anonymous in scopes)

    def finish():
        nonlocal statement
        got = _declared(statement, local_scope())
        if got:
            kind, name, offset = got
            found.append((qualified(name), kind, clean.count("\n", 0, offset) + 1))
        statement = []

    while i < n:
        kind, value, line = toks[i]
        if not statement and value == "namespace":
            j = i + 1
            names = []
            while j < n and (toks[j][0] == "ident" or toks[j][1] == "::"):
                if toks[j][0] == "ident" and toks[j][1] != "inline":
                    names.append(toks[j][1])
                j += 1
            if j < n and toks[j][1] == "{":
                scopes.append(("::".join(names), False) if names else (None, True))
                i = j + 1
                continue
            # a namespace alias: up to its semicolon
            while j < n and toks[j][1] != ";":
                j += 1
            i = j + 1
            continue
        if not statement and value == "extern" and i + 2 < n and toks[i + 1][0] == "literal" and toks[i + 2][1] == "{":
            scopes.append((None, False))
            i += 3
            continue
        if value == "}":
            # the end of a namespace or extern block (a last statement without its semicolon is dropped)
            statement = []
            if scopes:
                scopes.pop()
            i += 1
            continue
        if not statement and value == ";":
            i += 1
            continue
        if not statement and kind == "ident" and _is_macro(value) and i + 1 < n and toks[i + 1][1] == "(":
            # A macro at namespace scope (TEST(...) { ... }, Q_DECLARE_METATYPE(...)): not a declaration.
            j = _skip_balanced(toks, i + 1, "(", ")")
            if j < n and toks[j][1] == "{":
                j = _skip_balanced(toks, j, "{", "}")
            elif j + 1 < n and (toks[j][1] == "." or (toks[j][1] == "-" and toks[j + 1][1] == ">")):
                # BENCHMARK(f)->Unit(...)->Arg(...);
                while j < n and toks[j][1] != ";":
                    j = _skip_balanced(toks, j, "(", ")") if toks[j][1] == "(" else j + 1
                j += 1
            elif j < n and toks[j][1] == ";":
                j += 1
            i = j
            continue
        if value == "template" and i + 1 < n and toks[i + 1][1] == "<":
            i = _skip_template_head(toks, i + 1)
            continue
        if value == "(":
            j = _skip_balanced(toks, i, "(", ")")
            statement.extend(toks[i:j])
            i = j
            continue
        if value == "{":
            words = [t[1] for t in statement]
            statement.append(toks[i])
            i = _skip_balanced(toks, i, "{", "}")
            # An initialiser's "=" stands outside brackets; a parameter's default value ("Obj extra = {}")
            # does not make the body that follows one.
            is_function_body = "(" in words and "=" not in _outside_brackets(words) and words[0] not in _TYPE_KEYS and not (
                len(words) > 1 and words[1] in _TYPE_KEYS
            )
            if is_function_body:
                statement.append(("punct", ";", line))
                finish()
            continue
        if value == ";":
            statement.append(toks[i])
            finish()
            i += 1
            continue
        statement.append(toks[i])
        i += 1
    return found


def batches(build_dir):
    """{target: [source files]} from the unity batches of the build's compile_commands.json."""
    include = re.compile(r'^#include "([^"]+)"', re.MULTILINE)
    batch = re.compile(r"[/\\]Unity[/\\]unity_\d+_(?:cxx|c)\.(?:cxx|c)$")
    try:
        with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
            commands = json.load(f)
    except (OSError, ValueError):
        return {}
    targets = defaultdict(list)
    for file in sorted({os.path.join(c.get("directory", ""), c["file"]) for c in commands}):
        if batch.search(file):
            target = os.path.relpath(os.path.dirname(os.path.dirname(file)), build_dir)
            with open(file, encoding="utf-8") as f:
                targets[target].extend(include.findall(f.read()))
    return targets


def clashes(sources):
    """{(qualified name, kind): [(file, line)]} for names more than one of `sources` defines."""
    where = defaultdict(dict)
    aliases = defaultdict(set)  # what each alias name stands for, over all files
    for path in sources:
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for name, kind, line in local_names(text):
            is_type = kind == "type" or kind.startswith("alias ")
            key = (name, "type" if is_type else "function or variable")
            where[key].setdefault(path, line)
            aliases[key].add(kind if kind.startswith("alias ") else None)
    return {
        key: sorted(files.items())
        for key, files in where.items()
        if len(files) > 1 and not (len(aliases[key]) == 1 and None not in aliases[key])
    }


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-3], file=sys.stderr)
        return 2
    build_dir = argv[1]
    targets = batches(build_dir)
    if not targets:
        print(f"no unity batches in {build_dir}/compile_commands.json (is OXB_UNITY on?)", file=sys.stderr)
        return 2
    root = os.path.commonpath([s for sources in targets.values() for s in sources])
    failed = False
    for target in sorted(targets):
        for (name, kind), places in sorted(clashes(targets[target]).items()):
            failed = True
            at = ", ".join(f"{os.path.relpath(p, root)}:{line}" for p, line in places)
            print(f"{target}: {kind} '{name}' is file-local in {len(places)} files: {at}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
