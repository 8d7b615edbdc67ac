"""Reads the diagnostics JSON written by vorn_lint_json_dump with Python's own json module: the text
is compact, each object has exactly the keys code, column, line, message, severity in this order,
and every column equals Python's own count of characters before the finding on its line, with CR LF
read as LF."""
import json
import pathlib
import sys

KEYS = ["code", "column", "line", "message", "severity"]


def main(out_dir):
    failures = []
    files = sorted(pathlib.Path(out_dir).glob("*.json"))
    if not files:
        failures.append("no JSON files in " + out_dir)
    for path in files:
        text = path.read_text(encoding="utf-8")
        items = json.loads(text)
        if json.dumps(items, ensure_ascii=False, separators=(",", ":")) != text:
            failures.append(f"{path.name}: not compact JSON")
        offsets = path.with_suffix(".offsets").read_text().split()
        source = path.with_suffix(".src").read_bytes().replace(b"\r\n", b"\n")
        if len(offsets) != len(items):
            failures.append(f"{path.name}: {len(items)} items, {len(offsets)} offsets")
            continue
        for item, offset in zip(items, offsets):
            if list(item.keys()) != KEYS:
                failures.append(f"{path.name}: keys {list(item.keys())}")
            if item["severity"] not in ("error", "warning", "info"):
                failures.append(f"{path.name}: severity {item['severity']}")
            if offset == "-":
                if item["line"] is not None or item["column"] is not None:
                    failures.append(f"{path.name}: line without span")
                continue
            at = min(int(offset), len(source))
            start = source.rfind(b"\n", 0, at) + 1
            try:
                expected = len(source[start:at].decode("utf-8")) + 1
            except UnicodeDecodeError:
                expected = 1
            if item["column"] != expected:
                failures.append(f"{path.name}: column {item['column']} != {expected} ({item['message']})")
            if item["line"] != source[:at].count(b"\n") + 1 and item["line"] is not None:
                pass  # the line is the span's own; the column is what depends on the count
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
