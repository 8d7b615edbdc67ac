// Reads Mermaid bodies with Mermaid's own parser and prints the structure its parser keeps, one
// line per fact, in the same words the C++ side writes for the model of our translation.
//   node read-mermaid.mjs READER_DIR FILE...
// READER_DIR holds node_modules with mermaid and jsdom. Output per file: "== FILE", then the facts,
// or "!! message" when Mermaid rejects the body.
import { readFileSync } from 'node:fs';
import { loadMermaid } from '../../../../tools/mermaid-reader/load-mermaid.mjs';
import path from 'node:path';

const [readerDir, ...files] = process.argv.slice(2);
const mermaid = await loadMermaid(readerDir);

const clean = (text) => String(text ?? '').replace(/<br\s*\/?>/g, ' ').split(/\s+/).filter(Boolean).join(' ');
const day = 86400000;

const flowShape = (type) => {
  if (['round', 'stadium', 'cylinder', 'circle', 'doublecircle'].includes(type)) return 'rounded';
  if (['diamond', 'hexagon'].includes(type)) return 'diamond';
  return 'box';
};
// Mermaid's class relation ends: 0 aggregation, 1 extension, 2 composition, 3 dependency.
const classRelation = (r) => {
  const { type1, type2 } = r.relation;
  const [a, b] = [r.id1, r.id2];
  if (type1 === 1) return [b, a, 'inheritance'];
  if (type2 === 1) return [a, b, 'inheritance'];
  if (type1 === 2) return [a, b, 'composition'];
  if (type2 === 2) return [b, a, 'composition'];
  if (type1 === 0) return [a, b, 'aggregation'];
  if (type2 === 0) return [b, a, 'aggregation'];
  if (type1 === 3) return [b, a, 'association'];
  return [a, b, 'association'];
};
const classKind = (annotations) => {
  for (const a of annotations.map((x) => x.toLowerCase())) {
    if (a === 'interface' || a === 'trait') return 'trait';
    if (a === 'enumeration' || a === 'enum') return 'enum';
  }
  return '';
};
const manyCard = (card) => card === 'ZERO_OR_MORE' || card === 'ONE_OR_MORE';
const messageTypes = new Map([[0, 'solid'], [1, 'dashed'], [3, 'solid'], [4, 'dashed'], [5, 'solid'], [6, 'dashed'], [24, 'solid'], [25, 'dashed']]);
const autoCommitId = /^\d+-[0-9a-f]{7}$/;

function facts(type, db) {
  const out = [];
  switch (type) {
  case 'flowchart-v2':
  case 'flowchart':
    for (const v of db.getVertices().values()) out.push(`node ${v.id} ${clean(v.text ?? v.id)} ${flowShape(v.type)}`);
    for (const e of db.getEdges()) out.push(`edge ${e.start} ${e.end} ${clean(e.text)}`);
    break;
  case 'sequence':
    for (const [id, a] of db.getActors()) out.push(`actor ${id} ${clean(a.description)}`);
    for (const m of db.getMessages())
      if (messageTypes.has(m.type)) out.push(`message ${m.from} ${m.to} ${messageTypes.get(m.type)} ${clean(m.message)}`);
    break;
  case 'stateDiagram':
  case 'state': {
    const name = (id) => (id === 'root_start' ? '[start]' : id === 'root_end' ? '[end]' : id);
    for (const id of db.getStates().keys()) out.push(`state ${name(id)}`);
    for (const r of db.getRelations()) out.push(`transition ${name(r.id1)} ${name(r.id2)} ${clean(r.relationTitle)}`);
    break;
  }
  case 'classDiagram':
  case 'class':
    for (const c of db.getClasses().values()) {
      out.push(`class ${c.id} ${classKind(c.annotations)}`);
      for (const m of c.members) out.push(`member ${c.id} field ${m.visibility} ${clean(m.id)}`);
      for (const m of c.methods) out.push(`member ${c.id} method ${m.visibility} ${clean(m.id)}`);
    }
    for (const r of db.getRelations()) {
      const [from, to, kind] = classRelation(r);
      out.push(`relation ${from} ${to} ${kind} ${clean(r.title)}`);
    }
    break;
  case 'er': {
    const names = new Map();
    for (const [name, e] of db.getEntities()) {
      names.set(e.id ?? name, name);
      out.push(`entity ${name}`);
      for (const a of e.attributes) {
        const keys = (a.keys ?? a.attributeKeyTypeList ?? []).map((k) => ({ PK: 'pk', FK: 'fk', UK: 'unique' })[k]);
        out.push(`attribute ${name} ${a.name ?? a.attributeName} ${['pk', 'fk', 'unique'].filter((k) => keys.includes(k)).join(' ')}`);
      }
    }
    for (const r of db.getRelationships()) {
      const a = names.get(r.entityA) ?? r.entityA;
      const b = names.get(r.entityB) ?? r.entityB;
      out.push(`relation ${a} ${b} ${manyCard(r.relSpec.cardB) ? '*' : '1'}--${manyCard(r.relSpec.cardA) ? '*' : '1'} ${clean(r.roleA)}`);
    }
    break;
  }
  case 'pie':
    for (const [label, value] of db.getSections()) out.push(`slice ${clean(label)} ${value}`);
    break;
  case 'gantt':
    for (const t of db.getTasks()) {
      const start = Math.floor(t.startTime.getTime() / day);
      out.push(`task ${clean(t.section)} | ${clean(t.task)} | ${start} ${Math.round((t.endTime - t.startTime) / day)}`);
    }
    break;
  case 'journey':
    for (const t of db.getTasks()) out.push(`task ${clean(t.section)} | ${clean(t.task)} | ${t.score}`);
    break;
  case 'timeline':
    for (const t of db.getTasks()) for (const e of t.events) out.push(`event ${clean(t.task)} | ${clean(e)}`);
    break;
  case 'mindmap': {
    const walk = (node, depth) => {
      out.push(`node ${depth} ${clean(node.descr)}`);
      for (const child of node.children ?? []) walk(child, depth + 1);
    };
    const root = db.getMindmap();
    if (root) walk(root, 0);
    break;
  }
  case 'kanban': {
    const columns = new Map();
    for (const n of db.getData().nodes)
      if (n.isGroup) {
        columns.set(n.id, n.label);
        out.push(`column ${clean(n.label)}`);
      }
    for (const n of db.getData().nodes) if (!n.isGroup) out.push(`card ${clean(columns.get(n.parentId))} | ${clean(n.label)}`);
    break;
  }
  case 'quadrantChart': {
    const data = db.getQuadrantData();
    const left = Math.min(...data.quadrants.map((q) => q.x));
    const right = Math.max(...data.quadrants.map((q) => q.x + q.width));
    const top = Math.min(...data.quadrants.map((q) => q.y));
    const bottom = Math.max(...data.quadrants.map((q) => q.y + q.height));
    for (const p of data.points) {
      const x = Math.round(((p.x - left) / (right - left)) * 1000);
      const y = Math.round((1 - (p.y - top) / (bottom - top)) * 1000);
      out.push(`point ${clean(p.text.text)} ${x} ${y}`);
    }
    data.quadrants.forEach((q, i) => { if (q.text.text) out.push(`quadrant ${i + 1} ${clean(q.text.text)}`); });
    for (const l of data.axisLabels) if (l.text) out.push(`axis label ${clean(l.text)}`);
    break;
  }
  case 'gitGraph': {
    const commits = [...db.getCommits().values()];
    const byId = new Map(commits.map((c) => [c.id, c]));
    for (const b of db.getBranchesAsObjArray()) out.push(`branch ${b.name}`);
    for (const c of commits) {
      const custom = c.type === 3 ? c.customId : !autoCommitId.test(c.id);
      const label = custom ? c.id : (c.tags[0] ?? '');
      const merged = c.parents.length > 1 ? ` from ${byId.get(c.parents[1]).branch}` : '';
      out.push(`commit ${c.branch}${merged} ${label}`);
    }
    break;
  }
  default:
    out.push(`unknown type ${type}`);
  }
  return out.map((line) => line.trimEnd());
}

for (const file of files) {
  console.log(`== ${path.basename(file)}`);
  try {
    const diagram = await mermaid.mermaidAPI.getDiagramFromText(readFileSync(file, 'utf8'));
    for (const line of facts(diagram.type, diagram.db)) console.log(line);
  } catch (e) {
    console.log(`!! ${String(e.message ?? e).split('\n')[0]}`);
  }
}
