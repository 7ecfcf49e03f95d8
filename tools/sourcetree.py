"""The walk over source files that the tree's checks share."""
import os


def source_files(root, suffixes):
    """Paths under root ending in one of suffixes, in a stable order; hidden
    and build folders are left out."""
    for folder, dirs, names in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not d.startswith(".") and not d.startswith("build"))
        for name in sorted(names):
            if name.endswith(suffixes):
                yield os.path.join(folder, name)
