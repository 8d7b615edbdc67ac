"""Reads what vorn_lint_json_dump wrote with Python's own json module.

Diagnostics: compact text, each object with exactly the keys code, column, line, message, severity in
this order, and every column equal to Python's own count of characters before the finding on its
line, with CR LF read as LF. Block lists: compact arrays of objects with the block keys in their
field order, lines agreeing with the offsets. Search results: the keys hits, pick, policy and each
hit's keys in byte order; line, column and length recounted by Python on the text the offsets refer
to, which is the source with CR LF read as LF."""
import json
import pathlib
import sys

KEYS = ["code", "column", "line", "message", "severity"]
BLOCK_KEYS = ["name", "id", "label", "route", "depth", "start_line", "end_line", "start_offset",
              "end_offset", "text", "count"]
HIT_KEYS = ["col", "end_offset", "exact", "id", "kind", "len", "line", "route", "slot", "snippet",
            "start_offset"]
POLICIES = ["exact", "normalized", "current_route", "ambiguous", "none"]


def compact(items, text):
    return json.dumps(items, ensure_ascii=False, separators=(",", ":")) == text


def column(source, offset):
    at = min(int(offset), len(source))
    start = source.rfind(b"\n", 0, at) + 1
    try:
        return len(source[start:at].decode("utf-8")) + 1
    except UnicodeDecodeError:
        return 1


def check_diagnostics(path, failures):
    text = path.read_text(encoding="utf-8")
    items = json.loads(text)
    if not compact(items, text):
        failures.append(f"{path.name}: not compact JSON")
    base = path.with_suffix("")
    offsets = base.with_name(base.name + ".offsets").read_text().split()
    source = base.with_name(base.name + ".src").read_bytes().replace(b"\r\n", b"\n")
    if len(offsets) != len(items):
        failures.append(f"{path.name}: {len(items)} items, {len(offsets)} offsets")
        return
    for item, offset in zip(items, offsets):
        if list(item.keys()) != KEYS:
            failures.append(f"{path.name}: keys {list(item.keys())}")
        if item["severity"] not in ("error", "warning", "info"):
            failures.append(f"{path.name}: severity {item['severity']}")
        if offset == "-":
            if item["line"] is not None or item["column"] is not None:
                failures.append(f"{path.name}: line without span")
            continue
        if item["column"] != column(source, offset):
            failures.append(f"{path.name}: column {item['column']} != {column(source, offset)} ({item['message']})")


def normalised_text(base, failures):
    norm = base.with_name(base.name + ".norm").read_bytes()
    raw = base.with_name(base.name + ".src").read_bytes().replace(b"\r\n", b"\n")
    try:
        raw.decode("utf-8")
        if norm != raw:
            failures.append(f"{base.name}: the offsets' text is not the source with CR LF read as LF")
    except UnicodeDecodeError:
        pass  # ill-formed bytes are read as U+FFFD, as the parser reads them
    return norm


def check_blocks(base, norm, failures):
    path = base.with_name(base.name + ".blocks")
    text = path.read_text(encoding="utf-8")
    rows = json.loads(text)
    if not compact(rows, text):
        failures.append(f"{path.name}: not compact JSON")
    for row in rows:
        if list(row.keys()) != BLOCK_KEYS:
            failures.append(f"{path.name}: keys {list(row.keys())}")
            continue
        if row["start_line"] != norm[:row["start_offset"]].count(b"\n") + 1:
            failures.append(f"{path.name}: start line {row['start_line']} of offset {row['start_offset']}")
        if row["end_offset"] > len(norm) or row["start_offset"] >= row["end_offset"]:
            failures.append(f"{path.name}: span {row['start_offset']}..{row['end_offset']}")
        if row["text"] is not None and len(row["text"]) > 120:
            failures.append(f"{path.name}: text of {len(row['text'])} characters")


def check_search(base, norm, failures):
    for path in sorted(base.parent.glob(base.name + ".find.*")):
        query = base.with_name(base.name + ".query." + path.name.rsplit(".", 1)[1]).read_text(encoding="utf-8")
        text = path.read_text(encoding="utf-8")
        result = json.loads(text)
        if not compact(result, text):
            failures.append(f"{path.name}: not compact JSON")
        if list(result.keys()) != ["hits", "pick", "policy"] or result["policy"] not in POLICIES:
            failures.append(f"{path.name}: top level {list(result.keys())} {result.get('policy')}")
            continue
        hits = result["hits"] + ([result["pick"]] if result["pick"] else [])
        for hit in hits:
            if list(hit.keys()) != HIT_KEYS:
                failures.append(f"{path.name}: hit keys {list(hit.keys())}")
                continue
            start, end = hit["start_offset"], hit["end_offset"]
            found = norm[start:end].decode("utf-8")
            if hit["len"] != len(found) or hit["col"] != column(norm, start):
                failures.append(f"{path.name}: len {hit['len']} col {hit['col']} at {start}")
            if hit["line"] != norm[:start].count(b"\n") + 1:
                failures.append(f"{path.name}: line {hit['line']} at {start}")
            core = query.strip().rstrip("!,.:;?").rstrip()
            if hit["exact"] != (found == query.strip() or (core != "" and found == core)):
                failures.append(f"{path.name}: exact {hit['exact']} for {found!r}")
        if result["policy"] == "none" and result["hits"]:
            failures.append(f"{path.name}: policy none with hits")


def main(out_dir):
    failures = []
    files = sorted(pathlib.Path(out_dir).glob("*.json"))
    if not files:
        failures.append("no JSON files in " + out_dir)
    for path in files:
        check_diagnostics(path, failures)
        base = path.with_suffix("")
        norm = normalised_text(base, failures)
        check_blocks(base, norm, failures)
        check_search(base, norm, failures)
    for f in failures:
        print(f)
    print(f"{len(files)} documents read")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
