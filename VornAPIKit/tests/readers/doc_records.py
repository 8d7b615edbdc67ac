"""A second reader of the doc, folder, presentation and stored-file records.

Written from the records' field tables, apart from the kit's own reader: each line of input is
{"type": <record name>, "value": <the record as the kit wrote it>}. The value is read by the table
(missing or null gives the default, a required key that is missing fails, a value of the wrong JSON
type fails) and written back with its keys in the table's written order, one compact line each.
A failure prints "error: ..." on its line instead.
"""
import json
import sys

# A field: (key, type, rule). Types: "str", "int", "bool", "num", "perm", "strs", ("rec", name),
# ("list", name). Rules: "req" (missing fails), "opt" (missing is absent and left out when written),
# or ("def", value) (missing gives value; always written). Fields are listed in written order.
S, I, B, N = "str", "int", "bool", "num"
REQ, OPT = "req", "opt"


def d(value):
    return ("def", value)


PERMISSIONS = ("permissions", "perm", d({"visibility": "workspace", "workspace_access": "edit"}))

TABLES = {
    "DocSummary": [("id", S, REQ), ("title", S, REQ), ("status", S, OPT), ("hidden", B, d(False)),
                   ("priority", I, d(0)), PERMISSIONS, ("app_id", S, OPT), ("folder_id", S, OPT),
                   ("folder_name", S, OPT), ("updated_at", S, OPT), ("doc_type", S, OPT), ("slug", S, OPT),
                   ("is_important", B, d(False)), ("created_by_kind", S, OPT), ("kind", S, OPT),
                   ("opened_at", S, OPT)],
    "DocDetail": [("id", S, REQ), ("title", S, d("")), ("content", S, d("")), ("slug", S, OPT),
                  ("scope", S, OPT), ("tags", "strs", OPT), ("priority", I, d(0)), PERMISSIONS,
                  ("updated_at", S, OPT), ("author_name", S, OPT), ("folder_id", S, OPT),
                  ("folder_name", S, OPT), ("doc_type", S, OPT), ("is_important", B, d(False)),
                  ("created_by_kind", S, OPT)],
    "DocPage": [("docs", ("list", "DocSummary"), REQ), ("total", I, OPT), ("has_more", B, OPT),
                ("next_cursor", S, OPT)],
    "DocImportant": [("ok", B, d(True)), ("doc_id", S, d("")), ("is_important", B, d(False))],
    "DocHome": [("starred", ("list", "DocSummary"), d([])), ("recent", ("list", "DocSummary"), d([])),
                ("since", S, OPT), ("suggested", ("list", "DocSummary"), d([])),
                ("suggested_folders", ("list", "Folder"), d([])),
                ("new_for_you", ("list", "DocSummary"), d([])), ("new_count", I, "count-of-new"),
                ("hidden_shown", B, d(False))],
    "DocSearchHit": [("id", S, REQ), ("title", S, d("")), ("created_by_kind", S, OPT), ("hidden", B, d(False)),
                     ("slug", S, OPT), ("snippet", S, OPT), ("score", N, OPT), ("kind", S, OPT),
                     ("folder_id", S, OPT), ("folder_name", S, OPT), ("updated_at", S, OPT),
                     ("is_important", B, d(False)), PERMISSIONS],
    "DocSearchPage": [("query", S, d("")), ("results", ("list", "DocSearchHit"), d([]))],
    "DocHistoryEntry": [("title", S, OPT), ("version_no", I, REQ), ("created_at", S, OPT)],
    "DocDiff": [("lines", ("list", "DocDiffLine"), d([]))],
    "DocDiffLine": [("op", S, REQ), ("text", S, REQ)],
    "DocVersions": [("current", I, REQ), ("versions", ("list", "DocVersionEntry"), REQ), ("doc_id", S, REQ)],
    "DocVersionEntry": [("title", S, OPT), ("chars", I, OPT), ("version_no", I, REQ), ("created_at", S, OPT),
                        ("is_current", B, d(False))],
    "DocVersionSnapshot": [("title", S, OPT), ("content", S, REQ), ("doc_id", S, REQ), ("version_no", I, REQ)],
    "DocRestore": [("slug", S, OPT), ("title", S, OPT), ("version", I, REQ), ("doc_id", S, REQ),
                   ("restored_version", I, REQ)],
    "DocBlockEdit": [("op", "blockop", REQ), ("route", S, OPT), ("text", S, OPT), ("key", S, OPT),
                     ("value", S, OPT), ("source", S, OPT), ("before", S, OPT), ("find", S, OPT),
                     ("replace", S, OPT), ("expectedVersion", I, OPT)],
    "AppSiteBlock": [("id", S, OPT), ("kind", S, REQ), ("route", S, OPT), ("depth", I, REQ),
                     ("lines", "ints", REQ), ("text", S, OPT), ("label", S, OPT), ("count", I, OPT)],
    "DocBlocks": [("version", I, d(0)), ("routes", "strs", d([])), ("blocks", ("outline", "AppSiteBlock"), d([])),
                  ("doc_id", S, d(""))],
    "DocBlockEdited": [("op", S, d("")), ("version", I, d(0)), ("title", S, OPT),
                       ("blocks", ("outline", "AppSiteBlock"), d([])), ("slot", S, OPT), ("label", S, OPT),
                       ("before", S, OPT), ("after", S, OPT), ("doc_id", S, d("")), ("block_id", S, d(""))],
    "DocShare": [("slug", S, OPT), ("title", S, OPT), ("scope", S, OPT)],
    "DocShareTargets": [("doc", ("rec", "DocShareDoc"), REQ), ("targets", ("list", "DocShareTarget"), REQ)],
    "DocShareDoc": [("slug", S, REQ), ("title", S, REQ)],
    "DocShareTarget": [("id", S, REQ), ("name", S, REQ), ("kind", S, REQ)],
    "DocCopy": [("id", S, OPT), ("slug", S, OPT)],
    "DocImportResult": [("doc_id", S, REQ), ("slug", S, OPT), ("title", S, REQ), ("images_stored", I, OPT),
                        ("images_failed", I, OPT)],
    "Folder": [("id", S, REQ), ("name", S, d("")), ("parent_id", S, OPT), ("depth", I, d(0)),
               ("doc_count", I, d(0)), ("icon", S, OPT), ("is_system", B, "system-type"), ("deck_count", I, d(0)),
               ("file_count", I, d(0)), ("folder_type", S, OPT), ("path", S, OPT), ("score", N, OPT)],
    "FolderCrumb": [("id", S, REQ), ("name", S, REQ)],
    "FolderCrumbs": [("folder", ("rec", "Folder"), OPT), ("crumbs", ("list", "FolderCrumb"), d([]))],
    "PresentationSummary": [("id", S, REQ), ("slug", S, d("")), ("title", S, d("")), ("theme", S, d("")),
                            ("aspect", S, d("")), ("status", S, d("")), ("slide_count", I, d(0)),
                            ("updated_at", S, d("")), ("url", S, d("")), ("present_url", S, d("")),
                            ("folder_id", S, OPT), ("folder_name", S, "opt-nonempty"),
                            ("is_important", B, d(False)), ("created_by_kind", S, OPT), PERMISSIONS],
    "PresentationDetail": [("id", S, REQ), ("slug", S, d("")), ("title", S, d("")), ("content", S, d("")),
                           ("theme", S, d("")), ("aspect", S, d("")), ("status", S, d("")),
                           ("slide_count", I, d(0)), ("updated_at", S, d("")), ("created_at", S, d("")),
                           ("url", S, d("")), ("present_url", S, d("")), ("folder_id", S, OPT),
                           ("folder_name", S, "opt-nonempty"), ("is_important", B, d(False)),
                           ("created_by_kind", S, OPT), PERMISSIONS],
    "PresentationPage": [("presentations", ("list", "PresentationSummary"), d([])), ("total", I, OPT),
                         ("has_more", B, OPT), ("next_cursor", S, OPT)],
    "PresentationImportant": [("ok", B, d(True)), ("presentation_id", S, d("")), ("is_important", B, d(False))],
    "FileUse": [("site_id", S, d("")), ("site_name", S, d(""))],
    "VornFolder": [("name", S, REQ), ("path", S, REQ), ("file_count", I, d(0)), ("size_bytes", I, d(0))],
    # Written order of a stored file; the media facts and paths are left out without a value.
    "StoredFile": [("id", S, REQ), ("category", S, d("")), ("state", "filestate", d("ready")),
                   ("failure", S, OPT), ("width", I, OPT), ("height", I, OPT), PERMISSIONS, ("sha256", S, OPT),
                   ("compress", B, d(True)), ("channels", I, OPT), ("sample_rate", I, OPT),
                   ("bit_depth", I, OPT), ("folder_path", S, OPT), ("folder_id", S, OPT),
                   ("public_path", S, d("")), ("original_filename", S, OPT), ("content_type", S, d("")),
                   ("size_bytes", I, d(0)), ("created_at", S, d("")), ("duration_ms", I, OPT),
                   ("has_audio", B, OPT), ("poster_path", S, OPT), ("playback_path", S, OPT),
                   ("media_ref", S, OPT), ("used_by", ("list", "FileUse"), d([]))],
}

BLOCK_OPS = {"set_text", "set_attr", "replace", "insert_after", "remove", "move", "replace_text"}


class Bad(Exception):
    pass


def is_int(v):
    return isinstance(v, int) and not isinstance(v, bool)


def read_value(kind, v, path):
    if kind == S:
        if not isinstance(v, str):
            raise Bad(path + ": not text")
        return v
    if kind == I:
        if is_int(v):
            return v
        if isinstance(v, float) and v.is_integer():
            return int(v)
        raise Bad(path + ": not a whole number")
    if kind == B:
        if not isinstance(v, bool):
            raise Bad(path + ": not a boolean")
        return v
    if kind == N:
        if isinstance(v, bool) or not isinstance(v, (int, float)):
            raise Bad(path + ": not a number")
        return v
    if kind == "strs":
        if not isinstance(v, list) or not all(isinstance(x, str) for x in v):
            raise Bad(path + ": not a list of texts")
        return v
    if kind == "ints":
        if not isinstance(v, list) or not all(is_int(x) for x in v):
            raise Bad(path + ": not a list of whole numbers")
        return v
    if kind == "perm":
        # Access settings never fail their record: anything unreadable is the default.
        visibility = v.get("visibility") if isinstance(v, dict) else None
        access = v.get("workspace_access") if isinstance(v, dict) else None
        if visibility not in ("restricted", "workspace", "public"):
            visibility = "workspace"
        if access not in ("view", "edit"):
            access = "edit"
        return {"visibility": visibility, "workspace_access": access}
    if kind == "blockop":
        if v not in BLOCK_OPS:
            raise Bad(path + ": not a block edit word")
        return v
    if kind == "filestate":
        return v if v in ("ready", "processing", "failed") else "ready"
    if isinstance(kind, tuple):
        shape, name = kind
        if shape == "rec":
            return read_record(name, v, path)
        if not isinstance(v, list):
            if shape == "outline":
                return []
            raise Bad(path + ": not a list")
        try:
            return [read_record(name, x, "%s[%d]" % (path, i)) for i, x in enumerate(v)]
        except Bad:
            if shape == "outline":  # an outline that cannot be read is an empty one
                return []
            raise
    raise Bad("unknown type " + repr(kind))


def read_record(name, value, path=""):
    if not isinstance(value, dict):
        raise Bad((path or name) + ": not an object")
    out = {}
    for key, kind, rule in TABLES[name]:
        v = value.get(key)
        where = path + "." + key if path else key
        if v is None:
            if rule == REQ:
                raise Bad(where + ": missing")
            if rule == "count-of-new":
                out[key] = len(out.get("new_for_you", []))
            elif rule == "system-type":
                out[key] = value.get("folder_type") == "system"
            elif isinstance(rule, tuple):
                out[key] = rule[1]
            continue
        v = read_value(kind, v, where)
        if rule == "opt-nonempty" and v == "":
            continue
        out[key] = v
    return out


def main():
    for line in sys.stdin:
        line = line.strip()
        if not line:
            continue
        item = json.loads(line)
        try:
            record = read_record(item["type"], item["value"])
            print(json.dumps(record, ensure_ascii=False, separators=(",", ":")))
        except Bad as bad:
            print("error: " + str(bad))


if __name__ == "__main__":
    main()
