#include "FuzzSupport.h"

#include "foundation/AppFolders.h"
#include "foundation/Log.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

void quiet(const QString &) {}

}  // namespace

void fuzzInitialiseApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: a fuzz run ends with exit(), and tearing Qt down
    // among the other static destructors crashes inside Qt.
    new QApplication(argc, argv);
    static QTemporaryDir root;
    AppFolders::setDataRoot(root.path());
    Log::setSink(&quiet);
}

void fuzzCheck(bool holds, const char *what)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}
