/*
 * Shows an action sheet of sources and starts the picking tool that belongs to the tapped title.
 * operate() gives the sheet a callback made of copies: the titles, a plain function pointer from
 * opener(), the guarded screen and the caller's callbacks. A tap leads to the subclass's static
 * open(), which compares the title, creates the tool and passes it to start(). The subclasses
 * differ in their entries, in the init callback they pass on and in whether they reshape the
 * result.
 */
#include "SelectSourceTools.h"

#include "QVRMutiImageSelectTool.h"
#include "QVRSingleImageSelectTools.h"
#include "QVRVedioSelectTools.h"

#include "UIKit/QVRBaseSelectImageToolMutableDictionary.h"
#include "UIKit/QVREventBlockActionSheet.h"

#include "foundation/Log.h"
#include "ui/ActionSheet.h"
#include "ui/Window.h"

#include <QPointer>

namespace {

// These titles are both the text on the sheet and the keys that open() compares, so entries() and
// open() must use the same constants.
const QString kCamera = QStringLiteral("拍照");
const QString kAlbum = QStringLiteral("相册中选取");
const QString kVideo = QStringLiteral("视频");
const QString kAlbumVideo = QStringLiteral("相册中选取视频");
const QString kAlbumPicture = QStringLiteral("相册中选取图片");
const QString kFile = QStringLiteral("文件");

// The function-local static is built on first use, so a factory can be installed even during the
// static initialisation of another source file.
SelectGroupFileTool::FileToolFactory &fileToolFactory()
{
    static SelectGroupFileTool::FileToolFactory factory;
    return factory;
}

// Leaves the options empty yet counts as an init callback, so a tool that tests for one finds it.
void setsNothing(QVariantMap &) {}

// Asks for AllowsEditing without FullResolution, so the single-photo tools take the cropped
// picture and reduce it with the size limiter.
void cropped(QVariantMap &options)
{
    QVRBaseSelectImageToolMutableDictionary::setSelectImageOption(options,
                                                                 QVRBaseSelectImageToolMutableDictionary::AllowsEditing);
}

}  // namespace

void QVRSelectSourceTool::operate(QObject *viewController, InitCallback initCallback, CompleteCallback completeCallback)
{
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QString(), entries());
    // If the screen is destroyed while the sheet is open, this turns null and a tap opens nothing.
    QPointer<QObject> screen(viewController);
    // Titles and opener are fetched now, while the sheet tool exists; the callback below captures
    // no this pointer and so still works after the tool is gone.
    const QStringList known = entries();
    const Opener open = opener();
    QVREventBlockActionSheet::showInView(
        sheet, Window::keyWindow(), [open, screen, known, initCallback, completeCallback](int, const QString &title) {
            // The cancel button's title is not among the entries, so tapping it falls through
            // without a callback.
            if (known.contains(title) && screen)
                open(title, screen, initCallback, completeCallback);
        });
}

void QVRSelectSourceTool::start(const std::shared_ptr<QVRViewControllerToolProtocol> &tool, QObject *viewController,
                                InitCallback initCallback, CompleteCallback completeCallback)
{
    // The tool is used without a null check, so callers must pass a real one.
    tool->operate(viewController, std::move(initCallback), std::move(completeCallback));
}

// --- SelectSingleImageTool

QStringList SelectSingleImageTool::entries() const
{
    return {kCamera, kAlbum};
}

// The caller's init callback is ignored here: the tool gets an empty one, so options such as the
// front camera cannot be set through this sheet.
void SelectSingleImageTool::open(const QString &entry, QObject *viewController, const InitCallback &,
                                 const CompleteCallback &completeCallback)
{
    if (entry == kCamera)
        start(std::make_shared<QVRSingleImageSelectFromCameraTool>(), viewController, {}, completeCallback);
    else if (entry == kAlbum)
        start(std::make_shared<QVRSingleImageSelectFromLibraryTool>(), viewController, {}, completeCallback);
}

// --- SelectSingleImageEditedTool

QStringList SelectSingleImageEditedTool::entries() const
{
    return {kCamera, kAlbum};
}

void SelectSingleImageEditedTool::open(const QString &entry, QObject *viewController, const InitCallback &,
                                       const CompleteCallback &completeCallback)
{
    if (entry == kCamera)
        start(std::make_shared<QVRSingleImageSelectFromCameraTool>(), viewController, cropped, completeCallback);
    else if (entry == kAlbum)
        start(std::make_shared<QVRSingleImageSelectFromLibraryTool>(), viewController, cropped, completeCallback);
}

// --- SelectMutiImagesTool

QStringList SelectMutiImagesTool::entries() const
{
    return {kCamera, kAlbum};
}

void SelectMutiImagesTool::open(const QString &entry, QObject *viewController, const InitCallback &initCallback,
                                const CompleteCallback &completeCallback)
{
    if (entry == kCamera) {
        // Stays empty when the caller gave no completion. A wrapping lambda would look callable to
        // the tool, and the empty function inside it would throw std::bad_function_call.
        CompleteCallback wrapper;
        if (completeCallback) {
            wrapper = [completeCallback](const QVariant &result) {
                // A cancel is passed on as it is; wrapped, it would reach the caller as a list
                // holding one null pointer.
                if (!result.isValid()) {
                    completeCallback(QVariant());
                    return;
                }
                QList<QVRImageSelectResultPtr> one;
                one.append(result.value<QVRImageSelectResultPtr>());
                completeCallback(QVariant::fromValue(one));
            };
        }
        start(std::make_shared<QVRSingleImageSelectFromCameraTool>(), viewController, initCallback, wrapper);
    } else if (entry == kAlbum) {
        // The callback goes through unchanged, which matters for the count: none at all allows 9
        // photos, one that sets no count allows 5.
        start(std::make_shared<QVRMutiImageSelectTool>(), viewController, initCallback, completeCallback);
    }
}

// --- SelectVedioTool

QStringList SelectVedioTool::entries() const
{
    return {kVideo, kAlbumVideo};
}

// The caller's init callback is not used, so a maximum duration set there has no effect and
// recording keeps the default of 31 seconds.
void SelectVedioTool::open(const QString &entry, QObject *viewController, const InitCallback &,
                           const CompleteCallback &completeCallback)
{
    if (entry == kVideo)
        start(std::make_shared<QVRVedioSelectFromCameraTool>(), viewController, setsNothing, completeCallback);
    else if (entry == kAlbumVideo)
        start(std::make_shared<QVRVedioSelectFromLibraryTool>(), viewController, setsNothing, completeCallback);
}

// --- SelectGroupFileTool

void SelectGroupFileTool::setFileToolFactory(FileToolFactory factory)
{
    fileToolFactory() = std::move(factory);
}

std::shared_ptr<QVRViewControllerToolProtocol> SelectGroupFileTool::newFileTool()
{
    // The first call yields the stored factory, which is tested for being empty; the second pair
    // of brackets runs it.
    return fileToolFactory() ? fileToolFactory()() : nullptr;
}

QStringList SelectGroupFileTool::entries() const
{
    return {kCamera, kVideo, kFile, kAlbumPicture, kAlbumVideo};
}

void SelectGroupFileTool::open(const QString &entry, QObject *viewController, const InitCallback &initCallback,
                               const CompleteCallback &completeCallback)
{
    // Results keep the form of the chosen tool: the camera gives one image result, the album
    // pictures a list of them, and both video entries a map. The caller has to tell them apart, as
    // the camera's photo is not wrapped in a list here.
    std::shared_ptr<QVRViewControllerToolProtocol> tool;
    if (entry == kCamera)
        tool = std::make_shared<QVRSingleImageSelectFromCameraTool>();
    else if (entry == kVideo)
        tool = std::make_shared<QVRVedioSelectFromCameraTool>();
    else if (entry == kAlbumPicture)
        tool = std::make_shared<QVRMutiImageSelectTool>();
    else if (entry == kAlbumVideo)
        tool = std::make_shared<QVRVedioSelectFromLibraryTool>();
    else if (entry == kFile) {
        tool = SelectGroupFileTool::newFileTool();
        // Null means that no factory is installed or that the installed one returned nothing; both
        // end here without calling the completion.
        if (!tool) {
            Log::info(QStringLiteral("No company file chooser is installed; \"文件\" opens nothing"));
            return;
        }
    }
    // A title that matches no entry leaves the pointer null and starts nothing.
    if (tool)
        start(tool, viewController, initCallback, completeCallback);
}
