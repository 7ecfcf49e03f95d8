/*
 * Saves, loads and clears drafts for three kinds of text view through TextDraftStorage. The
 * overloads for UIExpandingTextView unwrap its inner view and go on to the QVRTextView ones, which
 * do the work and check the key. Each call rewrites the content type and tag of the caller's key
 * object before its text form is taken.
 */
#include "StorageTextView.h"

#include "Core/Storage/PelmoBaseStorageKeyModel.h"
#include "TextDraftStorage.h"
#include "UIExpandingTextView.h"
#include "ui/TextView.h"

namespace {

qint64 tagOf(const QWidget *view)
{
    // An unset property gives 0, so views that share a key need different tags to be told apart.
    return view->property("tag").toLongLong();
}

QString keyFor(const QWidget *view, PelmoBaseStorageKeyModel &key)
{
    return TextDraftStorage::prepareKey(key, tagOf(view));
}

} // namespace

void StorageTextView::saveToStorageForKey(TextView *view, const std::shared_ptr<PelmoBaseStorageKeyModel> &key)
{
    // An empty text is passed on too; TextDraftStorage decides whether it replaces a draft or is
    // dropped.
    if (key && view)
        TextDraftStorage::save(keyFor(view, *key), view->text());
}

void StorageTextView::loadFromStorageForKey(TextView *view, const std::shared_ptr<PelmoBaseStorageKeyModel> &key)
{
    if (!key || !view)
        return;
    // The view's change handler runs for the set text.
    if (const auto draft = TextDraftStorage::load(keyFor(view, *key)))
        view->setText(*draft);
}

void StorageTextView::clearStorageForKey(TextView *view, const std::shared_ptr<PelmoBaseStorageKeyModel> &key)
{
    if (key && view)
        TextDraftStorage::clear(keyFor(view, *key));
}

void StorageTextView::saveToStorageForKey(QVRTextView *view, const std::shared_ptr<PelmoBaseStorageKeyModel> &key)
{
    if (key && view)
        TextDraftStorage::save(keyFor(view, *key), view->text());
}

void StorageTextView::loadFromStorageForKey(QVRTextView *view, const std::shared_ptr<PelmoBaseStorageKeyModel> &key)
{
    if (!key || !view)
        return;
    const auto draft = TextDraftStorage::load(keyFor(view, *key));
    // Returning here also skips the change notice, so a load that finds nothing has no effect on
    // the view.
    if (!draft)
        return;
    view->setText(*draft);
    // The inner view of the growing input is told of the change by hand, after setText(), so that
    // its listeners see the loaded text. Other QVRTextView objects fail the cast and get no notice
    // from here.
    if (auto *internal = qobject_cast<UIExpandingTextViewInternal *>(view))
        internal->notifyDidChange();
}

void StorageTextView::clearStorageForKey(QVRTextView *view, const std::shared_ptr<PelmoBaseStorageKeyModel> &key)
{
    if (key && view)
        TextDraftStorage::clear(keyFor(view, *key));
}

void StorageTextView::saveToStorageForKey(UIExpandingTextView *view,
                                          const std::shared_ptr<PelmoBaseStorageKeyModel> &key)
{
    // The tag is read from the inner view, not from the UIExpandingTextView itself; a tag set on
    // the outer view counts here only if it is also on the inner one. The cast selects the
    // QVRTextView overload.
    if (view)
        saveToStorageForKey(static_cast<QVRTextView *>(view->internalTextView()), key);
}

void StorageTextView::loadFromStorageForKey(UIExpandingTextView *view,
                                            const std::shared_ptr<PelmoBaseStorageKeyModel> &key)
{
    if (view)
        loadFromStorageForKey(static_cast<QVRTextView *>(view->internalTextView()), key);
}

void StorageTextView::clearStorageForKey(UIExpandingTextView *view,
                                         const std::shared_ptr<PelmoBaseStorageKeyModel> &key)
{
    if (view)
        clearStorageForKey(static_cast<QVRTextView *>(view->internalTextView()), key);
}
