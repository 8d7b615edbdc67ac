// Times Mermaid's own parse (getDiagramFromText, which builds the diagram's database) of one body,
// after loading Mermaid once and parsing the body once to warm up. Prints one time in nanoseconds
// per parse, one per line.
//   node mermaid-parse-times.mjs READER_DIR BODY_FILE COUNT
import { readFileSync } from 'node:fs';
import { loadMermaid } from '../../tools/mermaid-reader/load-mermaid.mjs';

const [readerDir, bodyFile, countText] = process.argv.slice(2);
const mermaid = await loadMermaid(readerDir);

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
