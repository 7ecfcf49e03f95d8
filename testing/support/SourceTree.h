#pragma once

// Files of the source tree that tests, benchmarks and the fake gateway read.
// Found at run time from the running program's build folder, so that no
// compile line holds a folder and clones share compiled files through ccache.

class QString;

// A path under the source tree's root ("scripts/seed-album.sh").
QString sourceFile(const QString &relative);

// A path under testing/ ("world.json", "files/plan.pdf").
QString testingFile(const QString &relative);
