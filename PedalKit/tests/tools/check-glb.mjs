// Reads .glb files with two independent readers and prints one JSON line per file:
//   the Khronos validator's messages (errors and warnings by code), and every mesh's positions
//   dequantised by glTF Transform: the stored integers times the scale of the node holding the mesh.
// Usage: node check-glb.mjs <npm folder> <file.glb>...
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import path from 'node:path';

const [npmDir, ...files] = process.argv.slice(2);
const require = createRequire(path.join(npmDir, 'node_modules', 'index.js'));
const validator = require('gltf-validator');
const { NodeIO } = await import(pathToFileURL(require.resolve('@gltf-transform/core')).href);
const { ALL_EXTENSIONS } = await import(pathToFileURL(require.resolve('@gltf-transform/extensions')).href);

const io = new NodeIO().registerExtensions(ALL_EXTENSIONS);
for (const file of files) {
  const bytes = new Uint8Array(readFileSync(file));
  const report = await validator.validateBytes(bytes, { maxIssues: 200 });
  const messages = report.issues.messages.map((m) => ({ code: m.code, severity: m.severity, pointer: m.pointer, message: m.message }));
  const document = await io.readBinary(bytes);
  const meshes = [];
  for (const node of document.getRoot().listNodes()) {
    const mesh = node.getMesh();
    if (!mesh) continue;
    const [sx, sy, sz] = node.getScale();
    const positions = [];
    for (const primitive of mesh.listPrimitives()) {
      const accessor = primitive.getAttribute('POSITION');
      const element = [];
      for (let i = 0; i < accessor.getCount(); i++) {
        accessor.getElement(i, element);
        positions.push(element[0] * sx, element[1] * sy, element[2] * sz);
      }
    }
    meshes.push({ node: node.getName(), step: sx, positions });
  }
  console.log(JSON.stringify({ file: path.basename(file), errors: report.issues.numErrors,
                               warnings: report.issues.numWarnings, messages, meshes }));
}
