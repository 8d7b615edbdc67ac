#!/usr/bin/env python3
"""The device shells are the platform kit's library interface: nothing in the studio, its
assistant's tools or its chat store may make or run one. Fails naming every studio source that
mentions a shell type."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
names = re.compile(r"\b(DeviceShell|LocalShell|SSHShell|VornspaceCLIShell|ProcessRunner|ShellFileSource|"
                   r"Fabric/DeviceShell\.h|Fabric/ProcessRunner\.h)\b")
found = []
for path in sorted((root / "OxbaneStudio").rglob("*")):
    if path.suffix not in {".h", ".hpp", ".cpp", ".cc", ".qml", ".txt", ".cmake"}:
        continue
    for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
        if names.search(line):
            found.append("%s:%d: %s" % (path.relative_to(root), number, line.strip()))
if found:
    print("the studio names a device shell:\n" + "\n".join(found))
    sys.exit(1)
print("no studio source names a device shell")
