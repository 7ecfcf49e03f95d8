/*
 * Opens the album picker, turns the ticked assets into image results and hands the list to the
 * caller once the picker has closed. operate() records whether an init callback was given and
 * clears m_answered, then selectFromLibrary() presents the picker with this tool as its delegate.
 * The picker comes back through the finish or the cancel method, and m_answered lets just the
 * first of them through. Decoding leaves the main thread, while the answer returns to it.
 */
#include "QVRMutiImageSelectTool.h"

#include "MediaToolSupport.h"

#include "Cache/QVRFileCache.h"
#include "Image/NSImageUtil.h"
#include "UIKit/QVRBaseSelectImageToolMutableDictionary.h"

#include "foundation/Dispatch.h"
#include "services/MediaLibrary.h"
#include "ui/ProgressHUD.h"
#include "ui/Window.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>

using MultiOptions = QVRBaseSelectImageToolMutableDictionary;

const QString &QVRMutiImageSelectTool::mutiSelectMaxCountKey()
{
    static const QString key = QStringLiteral("QVRMutiSelectMaxCount");
    return key;
}

qint64 QVRMutiImageSelectTool::mutiSelectMaxCount(const QVariantMap &options)
{
    const QVariant value = options.value(mutiSelectMaxCountKey());
    // The default depends on the key being there, not on its value: a stored 0 is valid and comes
    // back as 0, while an absent key gives 5.
    return value.isValid() ? value.toLongLong() : 5;
}

void QVRMutiImageSelectTool::setMutiSelectMaxCount(QVariantMap &options, qint64 count)
{
    options.insert(mutiSelectMaxCountKey(), count);
}

QSize QVRMutiImageSelectTool::fullScreenBounds()
{
    const Window *window = Window::keyWindow();
    const QSize size = window ? window->size() : QSize(Window::kPhoneWidth, Window::kPhoneHeight);
    // A window of 400 x 800 gives bounds of 800 x 1600; without a key window the phone constants
    // are doubled instead.
    return size * 2;
}

QList<QVRImageSelectResultPtr> QVRMutiImageSelectTool::resultsForAssets(const QList<QVRALAssetPtr> &assets,
                                                                        const QSize &bounds)
{
    QList<QVRImageSelectResultPtr> results;
    for (const QVRALAssetPtr &asset : assets) {
        if (!asset)
            continue;
        // A photo gone from the library since the grid listed it, or one that
        // no longer decodes, has nothing to send: it gives no result.
        const QString path = asset->asset();
        if (!QFileInfo(path).isFile())
            continue;
        auto result = std::make_shared<QVRImageSelectResult>();
        result->setFilename(QFileInfo(path).fileName());
        if (asset->isFullResolution()) {
            // The key stays empty when the file cannot be opened for reading; a photo that still
            // decodes is then returned with an empty cache key.
            QString key;
            {
                QFile file(path);
                if (file.open(QIODevice::ReadOnly))
                    key = QVRFileCache::shareCache().storeFileToDisk(file.readAll());
            }  // the bytes go before the picture is decoded
            const QImage limited = NSImageUtil::limitSizeImage(MediaLibrary::fullResolutionImage(path), 0);
            if (limited.isNull()) {
                // The bytes were stored before it was known whether the photo decodes, so they are
                // taken out again here; otherwise the cache would keep an entry that no result
                // refers to.
                if (!key.isEmpty())
                    QVRFileCache::shareCache().unStoreDataForKey(key);
                continue;
            }
            result->setBigImage(limited);
            result->setThumbnailImage(limited);
            result->setImageCacheKey(key);
        } else {
            // Photos without the full-resolution flag are decoded to fit the bounds, fill the
            // image instead of the big image, and get no cache key.
            const QImage limited = NSImageUtil::limitSizeImage(MediaLibrary::fittedImage(path, bounds), 0);
            if (limited.isNull())
                continue;
            result->setImage(limited);
            result->setThumbnailImage(limited);
        }
        if (result->filename() != QLatin1String(""))
            results.append(result);
    }
    return results;
}

void QVRMutiImageSelectTool::operate(QObject *viewController, InitCallback initCallback,
                                     CompleteCallback completeCallback)
{
    // Read before the move below, since a moved-from std::function may be empty or not.
    m_hasObject = static_cast<bool>(initCallback);
    m_answered = false;
    QVRBaseSelectImageTool::operate(viewController, std::move(initCallback), std::move(completeCallback));
    selectFromLibrary();
}

void QVRMutiImageSelectTool::selectFromLibrary()
{
    ViewController *presenter = MediaToolSupport::presenterOf(*this);
    auto self = MediaToolSupport::heldTool(this);
    if (!presenter || !self)
        return;
    auto *picker = QVRMutiImagePickerViewController::initCustom();
    picker->setPickerDelegate(self);
    // With an init callback that sets no count the limit is 5; with no init callback at all it is
    // 9.
    picker->setMaxSelectCount(m_hasObject ? mutiSelectMaxCount(object()) : 9);
    picker->setIsDefultFullResolution(m_hasObject && (MultiOptions::selectImageOption(object()) & MultiOptions::FullResolution));
    presenter->presentViewController(picker, true);
}

void QVRMutiImageSelectTool::didFinishPickingAssets(QVRMutiImagePickerViewController *picker,
                                                    const QList<QVRALAssetPtr> &assets)
{
    auto self = MediaToolSupport::heldTool(this);
    // A second report from the picker, such as a cancel after a finish, stops here, so the
    // completion runs at most once per operate().
    if (!picker || !self || m_answered)
        return;
    m_answered = true;
    if (ProgressHUD *hud = ProgressHUD::showHUDAddedTo(picker, true))
        hud->setLabelText(QStringLiteral("处理中..."));
    // The picker may be destroyed while the photos are decoded; the guard then reads null instead
    // of dangling.
    QPointer<QVRMutiImagePickerViewController> guard(picker);
    // Taken before the work is queued, so that the window is not read from a background thread.
    const QSize bounds = fullScreenBounds();
    auto work = [self, guard, assets, bounds] {
        const QList<QVRImageSelectResultPtr> results = resultsForAssets(assets, bounds);
        auto finish = [self, guard, results] {
            auto answer = [self, results] {
                if (const CompleteCallback complete = self->completeCallback())
                    complete(QVariant::fromValue(results));
            };
            // With the picker gone there is nothing to dismiss, and the dismissal could not carry
            // the answer, so it is given directly.
            if (!guard) {
                answer();
                return;
            }
            ProgressHUD::hideAllHUDsForView(guard, true);
            guard->dismissViewController(true, answer);
        };
        // finish touches the HUD and the picker, so it has to run on the main thread.
        if (isMainThread())
            finish();
        else
            dispatchMainAsync(finish);
    };
    // On the main thread the decoding is queued to keep the interface responsive; a call from
    // another thread does the work in place.
    if (isMainThread())
        DispatchQueue::globalQueue()->async(work);
    else
        work();
}

void QVRMutiImageSelectTool::didCancelPickingAssets(QVRMutiImagePickerViewController *picker)
{
    auto self = MediaToolSupport::heldTool(this);
    if (!picker || !self || m_answered)
        return;
    m_answered = true;
    picker->dismissViewController(true, [self] {
        // The invalid variant marks a cancel; a finished pick whose photos were all skipped
        // answers a valid, empty list instead.
        if (const CompleteCallback complete = self->completeCallback())
            complete(QVariant());
    });
}
