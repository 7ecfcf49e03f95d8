// The zo8 program: one running client per data root, which starts the
// application delegate and hands it the URLs it is opened with.

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoAppSettings.h"
#include "Core/App/PelmoLaunchOptions.h"
#include "Core/App/PelmoSingleInstance.h"
#include "Core/App/PelmoWindow.h"
#include "Profession/FeatureRegistration.h"

#include "Image/QVRPhotoAlbum.h"

#include "foundation/AppFolders.h"
#include "foundation/Dispatch.h"
#include "foundation/LocalTimeZone.h"
#include "foundation/LogLevel.h"
#include "foundation/UserDefaults.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    // The web engine shares OpenGL contexts with the widgets.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    LocalTimeZone::pin();
    // Grabbing a video's still hangs on the GStreamer media backend without a
    // display; the FFmpeg one (same package) does not.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zo8"));
    QApplication::setApplicationVersion(PelmoAppSettings::defaultShortVersion());
    // A user's terminal shows what he should act on; ZO8_LOG=info or debug
    // shows more.
    LogLevel::applyEnvironment();
    AppFolders::applyArguments(QApplication::arguments());
    UserDefaults::resetStandardUserDefaults();
    const PelmoLaunchOptions options = PelmoLaunchOptions::parse(QApplication::arguments());

    PelmoSingleInstance single(AppFolders::dataRoot());
    if (single.sendToRunning(options.urlTexts()))
        return 0;

    if (!options.server.isEmpty())
        PelmoAppSettings::useServer(options.server);
    if (!options.photoAlbum.isEmpty())
        QVRPhotoAlbum::setPath(options.photoAlbum);

    FeatureRegistration::registerAll();

    PelmoAppDelegate delegate;
    delegate.didFinishLaunching();

    single.listen([&delegate](const QStringList &urls) {
        if (PelmoWindow *window = delegate.window()) {
            window->showNormal();
            window->raise();
            window->activateWindow();
        }
        for (const QString &url : urls)
            delegate.openURL(QUrl(url));
    });
    const QList<QUrl> urls = options.urls;
    QTimer::singleShot(0, &delegate, [&delegate, urls] {
        for (const QUrl &url : urls)
            delegate.openURL(url);
    });
    const int code = app.exec();
    // Background work still running would meet the statics being destroyed.
    dispatchWaitForBackground(5000);
    return code;
}
