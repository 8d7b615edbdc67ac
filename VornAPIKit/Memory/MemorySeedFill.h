#pragma once

namespace VornAPIKit {

struct MemorySeed;

// The groups of the demo, each filling its own fields of a seed.
void fillDemoContent(MemorySeed &seed); // conversations, documents, tasks, mail, posts, folders
void fillDemoApps(MemorySeed &seed);    // apps, code, sites, domains, devices, styles
void fillStyles(MemorySeed &seed);      // the style registry

} // namespace VornAPIKit
