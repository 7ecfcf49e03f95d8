/*
 * Puts short-lived overlays on a caller's view and arranges their removal, so a caller starts a
 * notice and need not end it. The spinner and progress methods take a new overlay from makeHUD,
 * set its look and hand it a task that sleeps on a background thread; when the task returns, the
 * overlay hides, its hudWasHidden signal arrives and it is deleted. The image notice ends by a
 * fixed delay and the address overlay by the end of a network load. Between calls the helper holds
 * just the network manager and two byte counters.
 */
#include "DialogUtil.h"

#include "QVRUIKit.h"
#include "foundation/Log.h"
#include "ui/AlertView.h"
#include "ui/ProgressHUD.h"

#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPixmap>
#include <QThread>
#include <QUrl>

namespace {

// Longest a load behind the address overlay may take.
constexpr int kLoadTimeoutMs = 60000;

// Runs a change of the overlay on the main thread (the overlay's own thread).
void onMain(ProgressHUD *hud, std::function<void()> change)
{
    // The overlay can be deleted while the change waits in the event queue. The change may hold a
    // raw pointer to it, so it runs only if the guard is still set.
    QPointer<ProgressHUD> guard(hud);
    QMetaObject::invokeMethod(hud, [guard, change] {
        if (guard)
            change();
    }, Qt::QueuedConnection);
}

// Raises the progress by 0.01 every 50 ms, roughly a hundred steps or five seconds, and blocks its
// thread throughout, so it must not run on the main thread. The test comes before the addition, so
// with float rounding the last value passed can lie slightly above 1.0.
void runProgressLoop(ProgressHUD *hud)
{
    float progress = 0.0f;
    while (progress < 1.0f) {
        progress += 0.01f;
        hud->setProgress(progress);
        QThread::msleep(50);
    }
}

} // namespace

DialogUtil::DialogUtil() = default;

DialogUtil *DialogUtil::sharedInstance()
{
    // Created once (thread-safe static), lives for the process.
    static DialogUtil *instance = new DialogUtil;
    return instance;
}

// Connects the overlay to hudWasHidden, which deletes it. A method that uses this must see to it
// that the overlay is hidden in the end, by a task, a delay or a call to hide.
ProgressHUD *DialogUtil::makeHUD(QWidget *view)
{
    auto *hud = new ProgressHUD(view);
    // The delegate takes it off its view once hidden.
    hud->setRemoveFromSuperViewOnHide(false);
    connect(hud, &ProgressHUD::hudWasHidden, this, &DialogUtil::hudWasHidden);
    return hud;
}

void DialogUtil::hudWasHidden(ProgressHUD *hud)
{
    // The call comes from the overlay's own signal, so deletion waits for the event loop; a plain
    // delete would destroy the sender while it is still emitting.
    if (hud)
        hud->deleteLater();
}

void DialogUtil::runTimed(ProgressHUD *hud)
{
    hud->showWhileExecuting(&DialogUtil::myTask, true);
}

void DialogUtil::showDlgTextOnly(QWidget *view, const QString &text)
{
    if (!view || text.isNull())
        return;
    // Text mode, margin 10, centred, removes itself after hiding; it stays
    // long enough to be read.
    ProgressHUD::showToast(view, text);
}

void DialogUtil::showDlgWithImageWithLabel(QWidget *view, const QString &imageName, const QString &text)
{
    if (!view)
        return;
    ProgressHUD *hud = makeHUD(view);
    // A picture that cannot be found leaves the text alone, not an empty
    // line above it.
    const QImage picture = QVRUIKit::mainBundleImageNamed(imageName);
    if (!picture.isNull()) {
        auto *image = new QLabel;
        image->setPixmap(QPixmap::fromImage(picture));
        image->setAttribute(Qt::WA_TranslucentBackground);
        hud->setCustomView(image);
        hud->setMode(ProgressHUD::Mode::CustomView);
    } else {
        hud->setMode(ProgressHUD::Mode::Text);
    }
    hud->setLabelText(text);
    hud->show(true);
    // No task runs here, so this delayed hide is what ends the notice and leads to its deletion.
    hud->hide(true, 2.0);
}

void DialogUtil::showDlgWithLabel(QWidget *view, const QString &text)
{
    if (!view)
        return;
    ProgressHUD *hud = makeHUD(view);
    hud->setLabelText(text);
    runTimed(hud);
}

void DialogUtil::showDlgCommon(QWidget *view)
{
    if (!view)
        return;
    runTimed(makeHUD(view));
}

void DialogUtil::showDlgWithLabelWithDetail(QWidget *view, const QString &text, const QString &detail)
{
    if (!view)
        return;
    ProgressHUD *hud = makeHUD(view);
    hud->setSquare(true);
    hud->setLabelText(text);
    hud->setDetailsLabelText(detail);
    runTimed(hud);
}

void DialogUtil::showDlgOnWindow(QWidget *view, const QString &text)
{
    if (!view)
        return;
    // window() gives the top-level ancestor, or the view itself when it is already one, so the
    // result is not null here.
    ProgressHUD *hud = makeHUD(view->window());
    hud->setLabelText(text);
    runTimed(hud);
}

void DialogUtil::showDlgWithGradient(QWidget *view)
{
    if (!view)
        return;
    ProgressHUD *hud = makeHUD(view);
    hud->setDimBackground(true);
    runTimed(hud);
}

void DialogUtil::showDlgWithColor(QWidget *view, const QColor &color)
{
    if (!view)
        return;
    ProgressHUD *hud = makeHUD(view);
    hud->setColor(color);
    runTimed(hud);
}

void DialogUtil::showDlgUsingBlocks(QWidget *view, const QString &text)
{
    if (!view)
        return;
    // Made without makeHUD because the completion block below does the deleting; hudWasHidden
    // stays unconnected. The block holds a guard since the overlay may have gone with its view
    // before the task ends.
    auto *hud = new ProgressHUD(view);
    hud->setRemoveFromSuperViewOnHide(false);
    hud->setLabelText(text);
    QPointer<ProgressHUD> guard(hud);
    hud->showAnimatedWhileExecutingBlock(&DialogUtil::myTask, [guard] {
        if (guard)
            guard->deleteLater();
    });
}

void DialogUtil::showDlgWithLabelDeterminate(QWidget *view, const QString &text)
{
    if (!view)
        return;
    ProgressHUD *hud = makeHUD(view);
    hud->setMode(ProgressHUD::Mode::Determinate);
    hud->setLabelText(text);
    // This task takes the overlay as an argument, unlike myTask, because it writes its progress to
    // it.
    hud->showWhileExecuting([hud] { myProgressTask(hud); }, true);
}

void DialogUtil::showDlgWithLabelAnnularDeterminate(QWidget *view, const QString &text)
{
    if (!view)
        return;
    ProgressHUD *hud = makeHUD(view);
    hud->setMode(ProgressHUD::Mode::AnnularDeterminate);
    hud->setLabelText(text);
    hud->showWhileExecuting([hud] { myProgressTask(hud); }, true);
}

void DialogUtil::showDlgWithLabelDeterminateHorizontalBar(QWidget *view)
{
    if (!view)
        return;
    ProgressHUD *hud = makeHUD(view);
    hud->setMode(ProgressHUD::Mode::DeterminateHorizontalBar);
    hud->showWhileExecuting([hud] { myProgressTask(hud); }, true);
}

void DialogUtil::showDldLabelMixed(QWidget *view)
{
    if (!view)
        return;
    ProgressHUD *hud = makeHUD(view);
    hud->setMinSize(QSize(135, 135));
    hud->setLabelText(QStringLiteral("Connecting"));
    hud->showWhileExecuting([hud] { myMixedTask(hud); }, true);
}

// The overlay is shown before the address is checked, so a refused address leaves the same way as
// a finished load: hide, then hudWasHidden, then deletion.
void DialogUtil::showDlgWitgURL(QWidget *view, const QString &address)
{
    if (!view)
        return;
    ProgressHUD *hud = ProgressHUD::showHUDAddedTo(view, true);
    hud->setRemoveFromSuperViewOnHide(false);
    connect(hud, &ProgressHUD::hudWasHidden, this, &DialogUtil::hudWasHidden);

    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    // A text without a scheme can still be a valid QUrl, so validity alone is not enough; the
    // scheme test also turns away file addresses before any request is made.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        Log::warning(QStringLiteral("address overlay: not a web address"));
        hud->hide(true);
        return;
    }
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    request.setTransferTimeout(kLoadTimeoutMs);
    // Cleared so that the counters do not show the previous load's numbers until the first
    // progress signal.
    expectedLength = 0;
    currentLength = 0;
    QNetworkReply *reply = m_network->get(request);
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        currentLength = received;
        // Qt reports a total of -1 when the size is not known, so expectedLength can be negative
        // and needs a test before dividing by it.
        expectedLength = total;
    });
    QPointer<ProgressHUD> guard(hud);
    // finished follows a failure or a timeout as well as a success, so one handler takes the
    // overlay down in each case. The reply is the sender here, hence deleteLater, and its error
    // text is read before that.
    connect(reply, &QNetworkReply::finished, this, [reply, guard] {
        if (reply->error() != QNetworkReply::NoError)
            Log::warning(QStringLiteral("address overlay: load failed: %1").arg(reply->errorString()));
        reply->deleteLater();
        if (guard)
            guard->hide(true);
    });
}

void DialogUtil::showDlgAlert(const QString &message)
{
    // "str_common_sure" of the table "local".
    auto *alert = new AlertView(QStringLiteral("提示"), message, QStringLiteral("确定"));
    alert->show();
}

void DialogUtil::myTask()
{
    QThread::sleep(1);
}

void DialogUtil::myProgressTask(ProgressHUD *hud)
{
    runProgressLoop(hud);
}

// Runs through its stages on the background thread: 2 s connecting, about 5 s of progress, 2 s
// cleaning up and 2 s completed, about 11 s in all.
void DialogUtil::myMixedTask(ProgressHUD *hud)
{
    QThread::sleep(2);
    hud->setMode(ProgressHUD::Mode::Determinate);
    hud->setLabelText(QStringLiteral("Progress"));
    runProgressLoop(hud);
    hud->setMode(ProgressHUD::Mode::Indeterminate);
    hud->setLabelText(QStringLiteral("Cleaning up"));
    QThread::sleep(2);
    // The custom view is a widget: made and set on the main thread.
    onMain(hud, [hud] {
        auto *check = new QLabel;
        check->setPixmap(QPixmap::fromImage(QVRUIKit::mainBundleImageNamed(QStringLiteral("37x-Checkmark.png"))));
        hud->setCustomView(check);
    });
    hud->setMode(ProgressHUD::Mode::CustomView);
    hud->setLabelText(QStringLiteral("Completed"));
    // Keeps the completed state on screen, since the overlay hides once this function returns.
    QThread::sleep(2);
}
