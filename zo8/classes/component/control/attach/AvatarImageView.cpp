/*
 * Shows a person's picture in an ordinary ImageView and opens a page about that person on a tap.
 * The person, screen and target page are kept in an AvatarTap, a child object of the view that
 * also filters its mouse events. The setMlogo() overloads build on one another: the shortest loads
 * the picture and stores the person, the longest also arms the tap. tapAction() later reads that
 * stored state and chooses the page by the target's name.
 */
#include "AvatarImageView.h"

#include "Core/Screens/ControllerManager.h"
#include "Foundation/NSStrUtil.h"
#include "Image/CacheImageView.h"
#include "Image/QVRImageDownloader.h"
#include "QVRShowFileCells.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/ViewController.h"

#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>

namespace {

const char *kTapFilter = "zo_avatarTap";

struct AvatarState {
    QVRJsonModelPtr person;
    // Does not keep the screen alive; once it is gone the pointer is null and a tap does nothing.
    QPointer<ViewController> screen;
    QString target;
};

// One tap filter per view; it holds what the view remembers.
class AvatarTap : public QObject {
public:
    // Being a child of the view, the filter is deleted together with it.
    explicit AvatarTap(ImageView *view) : QObject(view), m_view(view) { view->installEventFilter(this); }
    AvatarState state;
    bool tapEnabled = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (tapEnabled && event->type() == QEvent::MouseButtonRelease) {
            auto *me = static_cast<QMouseEvent *>(event);
            // Only a release inside the view counts, so dragging off before letting go cancels the
            // tap. The release that triggers it is consumed; other events pass through.
            if (m_view->rect().contains(me->position().toPoint())) {
                AvatarImageView::tapAction(m_view);
                return true;
            }
        }
        return false;
    }

private:
    ImageView *m_view;
};

AvatarTap *tapOf(const ImageView *view, bool create)
{
    // AvatarTap declares no Q_OBJECT, so a search by type alone would match any QObject child. The
    // object name is what singles out the filter.
    auto *tap = view->findChild<AvatarTap *>(QLatin1String(kTapFilter), Qt::FindDirectChildrenOnly);
    if (!tap && create) {
        tap = new AvatarTap(const_cast<ImageView *>(view));
        tap->setObjectName(QLatin1String(kTapFilter));
    }
    return tap;
}

QString text(const QVRJsonModelPtr &record, const char *key)
{
    return record ? record->valueForKey(QLatin1String(key)).toString() : QString();
}

quint64 number(const QVRJsonModelPtr &record, const char *key)
{
    return record ? record->valueForKey(QLatin1String(key)).toULongLong() : 0;
}

// The page gets its properties before it is pushed, so they are in place when it appears. Without
// a navigation controller nobody takes over the page, and it is deleted here.
void push(ViewController *screen, const QString &identifier, const std::function<void(ViewController *)> &fill)
{
    ViewController *page = ControllerManager::instantiateViewControllerWithIdentifier(identifier);
    if (!page)
        return;
    fill(page);
    if (NavigationController *nav = screen->navigationController())
        nav->pushViewController(page, true);
    else
        delete page;
}

void pushContactInfo(ViewController *screen, const QVRJsonModelPtr &person)
{
    push(screen, QStringLiteral("ContactInfoViewController"), [&](ViewController *page) {
        page->setProperty("friendMid", text(person, "mid"));
        page->setProperty("coId", text(person, "coId"));
    });
}

}  // namespace

void PelmoImageStruct::showIn(ImageView *view) const
{
    if (source == 1) {
        view->setImage(AttachImages::image(image));
        return;
    }
    if (image.isEmpty()) {
        CacheImageView::cancelCurrentImageLoad(view);
        view->setImage(AvatarImageView::placeholder());
        return;
    }
    CacheImageView::setImageWithURL(view, AvatarImageView::avatarAddress(image), AvatarImageView::placeholder());
}

QImage AvatarImageView::placeholder()
{
    return AttachImages::image(QStringLiteral("people.png"));
}

// "abc" becomes "abc&th=4", "abc&th=2" stays as it is, and an empty key gives an empty address,
// which callers answer with the placeholder.
QString AvatarImageView::avatarAddress(const QString &mLogo)
{
    if (!NSStrUtil::notEmptyOrNull(mLogo))
        return QString();
    // A key that carries its size code already (contact display images)
    // would not resolve with a second one.
    static const QRegularExpression sized(QStringLiteral("&th=\\d+$"));
    if (sized.match(mLogo).hasMatch())
        return mLogo;
    return QStringLiteral("%1&th=%2").arg(mLogo).arg(4);
}

void AvatarImageView::setMlogo(ImageView *view, const QVRJsonModelPtr &person)
{
    const QString address = avatarAddress(text(person, "mLogo"));
    if (!address.isEmpty()) {
        CacheImageView::setImageWithURL(view, address, placeholder());
    } else {
        // A load still running for an earlier person could otherwise finish later and cover the
        // placeholder.
        CacheImageView::cancelCurrentImageLoad(view);
        view->setImage(placeholder());
    }
    // Stored even when there is no picture or the person is null, so that person() matches what
    // the view shows. A filter first created here leaves taps off.
    tapOf(view, true)->state.person = person;
}

void AvatarImageView::setMlogo(ImageView *view, const QVRJsonModelPtr &contact, ViewController *screen)
{
    // A missing contact or source reads as 0 and so takes the friend page.
    const bool colleague = number(contact, "source") == 1;
    setMlogo(view, contact, screen,
             colleague ? QStringLiteral("ContactInfoViewController") : QStringLiteral("FriendDetailInfoViewController"));
}

void AvatarImageView::setMlogo(ImageView *view, const QVRJsonModelPtr &person, ViewController *screen,
                               const QString &toController)
{
    setMlogo(view, person);
    AvatarTap *tap = tapOf(view, true);
    if (!person) {
        // Keeps a reused view from opening the previous person's page.
        tap->tapEnabled = false;
        return;
    }
    // With this attribute set the view would get no mouse events and the filter would never see
    // the release.
    view->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    tap->tapEnabled = true;
    tap->state.screen = screen;
    tap->state.target = toController;
}

// Loads again only if the view has an address whose object is no longer in the memory cache; a
// missing cache counts as not held. It uses the shortest setMlogo(), so the tap settings stay
// untouched.
void AvatarImageView::fetchAgainIfMissing(ImageView *view)
{
    const QString key = CacheImageView::absoluteString(CacheImageView::currentURL(view));
    if (key.isEmpty())
        return;
    const auto cache = QVRImageDownloader::shareDownLoader().fileCache();
    if (cache && cache->memoryCachedObject(key).isValid())
        return;
    setMlogo(view, person(view));
}

QVRJsonModelPtr AvatarImageView::person(const ImageView *view)
{
    // The getters look up without creating, so asking about a view never adds a filter to it.
    AvatarTap *tap = tapOf(view, false);
    return tap ? tap->state.person : QVRJsonModelPtr();
}

ViewController *AvatarImageView::screen(const ImageView *view)
{
    AvatarTap *tap = tapOf(view, false);
    return tap ? tap->state.screen.data() : nullptr;
}

QString AvatarImageView::target(const ImageView *view)
{
    AvatarTap *tap = tapOf(view, false);
    return tap ? tap->state.target : QString();
}

bool AvatarImageView::tappable(const ImageView *view)
{
    AvatarTap *tap = tapOf(view, false);
    return tap && tap->tapEnabled;
}

void AvatarImageView::tapAction(ImageView *view)
{
    AvatarTap *tap = tapOf(view, false);
    if (!tap || !tap->state.screen)
        return;
    ViewController *screen = tap->state.screen;
    const QVRJsonModelPtr person = tap->state.person;
    const QString target = tap->state.target;
    const QString mid = text(person, "mid");
    if (target == QLatin1String("ContactInfoViewController")) {
        // Status 2 leads to the friend page although the target names the contact page.
        if (number(person, "status") == 2) {
            push(screen, QStringLiteral("FriendDetailInfoViewController"),
                 [&](ViewController *page) { page->setProperty("friendMid", mid); });
        } else {
            pushContactInfo(screen, person);
        }
    } else if (target == QLatin1String("PeopleMainShareViewController")) {
        push(screen, target, [&](ViewController *page) { page->setProperty("contact", QVariant::fromValue(person)); });
    } else if (target == QLatin1String("FriendDetailInfoViewController")) {
        push(screen, target, [&](ViewController *page) { page->setProperty("friendMid", mid); });
    } else if (target == QLatin1String("WorkCycleAlbumViewController")) {
        push(screen, target, [&](ViewController *page) { page->setProperty("mid", mid); });
    } else if (target == QLatin1String("CRMVisitRegisterViewController")) {
        // When the screen already belongs to this person, the contact page opens instead of the
        // same page once more.
        if (screen->property("mid").toString() == mid) {
            pushContactInfo(screen, person);
        } else {
            push(screen, target, [&](ViewController *page) { page->setProperty("mid", mid); });
        }
    }
}

void AvatarImageView::setImageWithString(ImageView *view, const QString &address, const QImage &placeholderImage)
{
    // An empty address leaves the view as it is, without even the placeholder, unlike setMlogo().
    if (!NSStrUtil::notEmptyOrNull(address))
        return;
    CacheImageView::setImageWithURL(view, address, placeholderImage);
}
