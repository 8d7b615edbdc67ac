// Times Mermaid's own parse (getDiagramFromText, which builds the diagram's database) of one body,
// after loading Mermaid once and parsing the body once to warm up. Prints one time in nanoseconds
// per parse, one per line.
//   node mermaid-parse-times.mjs READER_DIR BODY_FILE COUNT
import { readFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import path from 'node:path';

const [readerDir, bodyFile, countText] = process.argv.slice(2);
const modules = path.join(readerDir, 'node_modules');
const { JSDOM } = await import(pathToFileURL(path.join(modules, 'jsdom/lib/api.js')).href);
const dom = new JSDOM('<!DOCTYPE html><body></body>', { pretendToBeVisual: true });
globalThis.window = dom.window;
globalThis.document = dom.window.document;
for (const name of ['DOMParser', 'Element', 'HTMLElement', 'Node', 'SVGElement']) globalThis[name] ??= dom.window[name];
const { default: mermaid } = await import(pathToFileURL(path.join(modules, 'mermaid/dist/mermaid.core.mjs')).href);
mermaid.initialize({ startOnLoad: false, maxEdges: 1000000, maxTextSize: 100000000 });

const body = readFileSync(bodyFile, 'utf8');
await mermaid.mermaidAPI.getDiagramFromText(body);
const times = [];
for (let i = 0; i < Number(countText); ++i) {
  const start = process.hrtime.bigint();
  const diagram = await mermaid.mermaidAPI.getDiagramFromText(body);
  times.push(process.hrtime.bigint() - start);
  if (diagram.db.getVertices().size === 0) throw new Error('nothing parsed');
}
console.log(times.join('\n'));
