// Loads Mermaid from a folder installed by tools/install-deps.sh --tests (npm ci of this folder's lock), in
// a jsdom window, as Mermaid expects a browser. Used by the outside reader test and the benchmark.
import { pathToFileURL } from 'node:url';
import path from 'node:path';

export async function loadMermaid(readerDir) {
  const modules = path.join(readerDir, 'node_modules');
  const { JSDOM } = await import(pathToFileURL(path.join(modules, 'jsdom/lib/api.js')).href);
  const dom = new JSDOM('<!DOCTYPE html><body></body>', { pretendToBeVisual: true });
  globalThis.window = dom.window;
  globalThis.document = dom.window.document;
  for (const name of ['DOMParser', 'Element', 'HTMLElement', 'Node', 'SVGElement']) globalThis[name] ??= dom.window[name];
  const { default: mermaid } = await import(pathToFileURL(path.join(modules, 'mermaid/dist/mermaid.core.mjs')).href);
  // Large bodies are the point of the benchmark: lift Mermaid's size guards.
  mermaid.initialize({ startOnLoad: false, maxEdges: 1000000, maxTextSize: 100000000 });
  return mermaid;
}
