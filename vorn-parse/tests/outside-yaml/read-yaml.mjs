// Reads YAML texts with js-yaml 4, as a front matter is read: node read-yaml.mjs <reader-dir> <cases.json>
// <cases.json> is a JSON array of YAML texts; prints one JSON array with, per text, whether it loads,
// whether it is a mapping, and the raw values of the fields the lint reads (dates as "date:" + ISO).
import { createRequire } from "node:module";
import { readFileSync } from "node:fs";
import path from "node:path";

const require = createRequire(path.join(process.argv[2], "package.json"));
const yaml = require("js-yaml");
const texts = JSON.parse(readFileSync(process.argv[3], "utf8"));
const FIELDS = ["title", "type", "status", "confidence", "created", "updated"];

const plain = (v) => (v instanceof Date ? "date:" + v.toISOString() : v === undefined ? null : v);

const out = texts.map((text) => {
  try {
    const value = yaml.load(text);
    const mapping = value !== null && typeof value === "object" && !Array.isArray(value);
    const fields = {};
    if (mapping) for (const f of FIELDS) if (f in value) fields[f] = plain(value[f]);
    return { ok: true, mapping, fields };
  } catch (e) {
    return { ok: false, mapping: false, fields: {}, error: String(e.reason || e.message) };
  }
});
process.stdout.write(JSON.stringify(out));
