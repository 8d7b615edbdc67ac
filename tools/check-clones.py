#!/usr/bin/env python3
"""A function with target clones gets a resolver that the loader runs while it relocates the
program, before a sanitizer's runtime is up; ThreadSanitizer instruments the resolver like any
function, so one clone in a ThreadSanitizer build crashes every program that links it before main.
Fails naming every `target_clones` whose `#if` does not leave out `__SANITIZE_THREAD__`.
With --selftest, checks that it tells a guarded clone from an unguarded one."""
import os
import pathlib
import re
import sys

clones = re.compile(r"\btarget_clones\b")
opening = re.compile(r"^\s*#\s*(if|ifdef|ifndef)\b")
closing = re.compile(r"^\s*#\s*endif\b")


def unguarded(text):
    """Line numbers of the clones not under an #if that names __SANITIZE_THREAD__."""
    found, open_ifs = [], []
    for number, line in enumerate(text.splitlines(), 1):
        if opening.match(line):
            open_ifs.append(line)
        elif closing.match(line) and open_ifs:
            open_ifs.pop()
        elif clones.search(line) and not line.lstrip().startswith("//"):
            if not any("!defined(__SANITIZE_THREAD__)" in condition.replace(" ", "") for condition in open_ifs):
                found.append(number)
    return found


def selftest():
    guarded = ("#if defined(__x86_64__) && !defined(__SANITIZE_THREAD__)\n"
               "#define HOT __attribute__((target_clones(\"avx2\", \"default\")))\n#else\n#define HOT\n#endif\n")
    bare = "#if defined(__x86_64__)\n#define HOT __attribute__((target_clones(\"avx2\", \"default\")))\n#endif\n"
    after = guarded + "__attribute__((target_clones(\"avx2\", \"default\"))) void f();\n"
    cases = [(guarded, []), (bare, [2]), (after, [6]), ("// no target_clones here\n", [])]
    failed = [(text, want, unguarded(text)) for text, want in cases if unguarded(text) != want]
    for text, want, got in failed:
        print("wanted %s, got %s for:\n%s" % (want, got, text))
    sys.exit(1 if failed else 0)


if len(sys.argv) > 1 and sys.argv[1] == "--selftest":
    selftest()
root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)


def sources(root):
    """The C and C++ files under `root`, in order. The build folder is left out unwalked: a suite running
    beside this check makes and removes its tests' folders in there, and a folder gone between its listing
    and its reading ended the walk with an error. A folder gone outside it is passed over (os.walk's way)."""
    for folder, folders, files in os.walk(root):
        if pathlib.Path(folder) == root:
            folders[:] = [name for name in folders if name != "build"]
        folders.sort()
        for name in sorted(files):
            path = pathlib.Path(folder) / name
            if path.suffix in {".h", ".hpp", ".cpp", ".cc", ".c"}:
                yield path


found = []
for path in sources(root):
    text = path.read_text(errors="replace")
    if "target_clones" not in text:
        continue
    found += ["%s:%d" % (path.relative_to(root), number) for number in unguarded(text)]
if found:
    print("target clones a ThreadSanitizer build would crash on:\n" + "\n".join(found))
    sys.exit(1)
print("every target clone is left out of a ThreadSanitizer build")
