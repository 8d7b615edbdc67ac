// Writes a .glb again with every vertex attribute as plain 32-bit floats and without
// KHR_mesh_quantization, which Qt Quick 3D's glTF loader does not read. The nodes keep their
// transforms, so quantised positions stay where the file put them.
// Usage: node dequantise.mjs <npm folder> <in.glb> <out.glb>
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';
import path from 'node:path';

const [npmDir, input, output] = process.argv.slice(2);
const require = createRequire(path.join(npmDir, 'node_modules', 'index.js'));
const { NodeIO } = await import(pathToFileURL(require.resolve('@gltf-transform/core')).href);
const { ALL_EXTENSIONS } = await import(pathToFileURL(require.resolve('@gltf-transform/extensions')).href);

const io = new NodeIO().registerExtensions(ALL_EXTENSIONS);
const document = await io.read(input);
const FLOAT = 5126;
for (const mesh of document.getRoot().listMeshes())
  for (const primitive of mesh.listPrimitives())
    for (const semantic of primitive.listSemantics()) {
      const accessor = primitive.getAttribute(semantic);
      if (accessor.getComponentType() === FLOAT) continue;
      const size = accessor.getElementSize();
      const floats = new Float32Array(accessor.getCount() * size);
      const element = [];
      for (let i = 0; i < accessor.getCount(); i++) {
        accessor.getElement(i, element); // decoded when the accessor is normalised
        floats.set(element, i * size);
      }
      accessor.setArray(floats).setNormalized(false);
    }
for (const extension of document.getRoot().listExtensionsUsed())
  if (extension.extensionName === 'KHR_mesh_quantization') extension.dispose();
await io.write(output, document);
