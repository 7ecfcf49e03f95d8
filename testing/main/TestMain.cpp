// The main of every test program: a QApplication on the offscreen platform,
// and a data root of its own so that no test sees the user's files or the
// files of another test program.

#include "foundation/AppFolders.h"
#include "foundation/Dispatch.h"
#include "foundation/Keychain.h"
#include "foundation/UserDefaults.h"
#include "ui/UIStyle.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Tests run as root, where the web engine starts only without its sandbox.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);

    QTemporaryDir dataRoot;
    if (!dataRoot.isValid()) {
        std::fprintf(stderr, "cannot create a temporary data root: %s\n", qPrintable(dataRoot.errorString()));
        return 1;
    }
    AppFolders::setDataRoot(dataRoot.path());
    UserDefaults::resetStandardUserDefaults();
    Keychain::setUseFileStoreOnly(true);
    // Screens change at once here: tests tap right after a push. Tests of
    // the pause itself set it back.
    UIStyle::setScreenChangeDuration(0);

    const int result = RUN_ALL_TESTS();
    // Work a test started (a sync, a grouping) must not run into the exit.
    dispatchWaitForBackground(15000);
    return result;
}
