"""The gallery's block names, with the nine registered kinds that have no gallery page, are exactly the
kinds of the parser's block registry, read here by Python's own TOML reader.

Usage: check_registry.py <catalogue names program> <blocks.toml>
"""
import subprocess
import sys
import tomllib

# The registered kinds the gallery leaves without an entry.
WITHOUT_ENTRY = ["pane", "panel-slot", "preset", "picker", "when", "compute", "flow", "schedule", "video"]


def main(program, registry_path):
    with open(registry_path, "rb") as registry_file:
        registry = tomllib.load(registry_file)
    registered = list(registry["blocks"].keys())
    declared_total = registry["meta"]["total_blocks"]

    lines = subprocess.run([program], check=True, capture_output=True, text=True).stdout.splitlines()
    head, names = lines[0], lines[1:]
    problems = []
    if head != "total 131":
        problems.append(f"the gallery states {head!r}, not 'total 131'")
    if len(registered) != 131 or declared_total != 131:
        problems.append(f"the registry holds {len(registered)} kinds and declares {declared_total}, not 131")
    if len(names) != 122:
        problems.append(f"the gallery lists {len(names)} entries, not 122")
    twice = sorted({name for name in names if names.count(name) > 1})
    if twice:
        problems.append(f"listed twice: {twice}")
    both = sorted(set(names) & set(WITHOUT_ENTRY))
    if both:
        problems.append(f"listed although they have no entry: {both}")
    covered = set(names) | set(WITHOUT_ENTRY)
    unregistered = sorted(covered - set(registered))
    if unregistered:
        problems.append(f"not registered: {unregistered}")
    unlisted = sorted(set(registered) - covered)
    if unlisted:
        problems.append(f"registered but neither listed nor named as without an entry: {unlisted}")
    if len(names) + len(WITHOUT_ENTRY) != len(registered):
        problems.append(f"{len(names)} + {len(WITHOUT_ENTRY)} names against {len(registered)} registered kinds")

    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        return 1
    print(f"{len(names)} gallery entries and {len(WITHOUT_ENTRY)} kinds without one: the {len(registered)} registered kinds")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
