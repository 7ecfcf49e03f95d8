/*
 * Adds a place row and a share button to the feed cell with praise and replies.
 * customConfiguration() fills the place from the post, and layoutSubviews() sets the share button
 * beside the reply button once the base class has placed that one. A tap on share turns the
 * current post into text, picture, address and title through shareContent() and passes them to the
 * installed ShareUtil.
 */
#include "WeiboMainTableViewCell.h"

#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Network/PelmoBaseRequestConfiguration.h"
#include "Cache/QVRCacheProtocol.h"
#include "Cache/QVRFileCache.h"
#include "Image/QVRImageDownloader.h"
#include "Profession/Public/PelmoURLModel.h"
#include "Profession/Public/ShareUtil.h"
#include "Profession/Share/Feed/PelmoShareFeedMetrics.h"
#include "Profession/Weibo/Model/WeiboData.h"
#include "component/control/attach/AvatarImageView.h"
#include "foundation/Log.h"

#include "UIKit/QVRScreen.h"
#include "ui/Button.h"
#include "ui/Label.h"

#include <QEvent>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The picture a shared post carries: its first file's thumbnail, a video's
// with the play mark over it, else the share picture.
QImage sharePicture(const PelmoShareDisplayModelProtocol &post)
{
    const QImage fallback = PelmoShareFeedImages::image(QStringLiteral("fenxiang_pic"));
    // The post holds its files as JSON text. Empty or unreadable text parses to an empty list and
    // so ends in the share picture.
    const QVariantList files = QJsonDocument::fromJson(post.filesValue().toUtf8()).toVariant().toList();
    const QList<std::shared_ptr<PelmoFileModel>> models = PelmoFileModel::filesIn(files);
    if (models.isEmpty() || !models.first())
        return fallback;
    const PelmoFileModel &file = *models.first();
    // A picture counts only if the cache already holds it; otherwise the share picture stands in
    // at once and the tap does not wait.
    if (file.type == QLatin1String("1")) {
        const QImage cached = QVRFileCache::shareCache().getImageFromCache(QStringLiteral("%1&th=%2").arg(file.url).arg(3));
        return cached.isNull() ? fallback : cached;
    }
    if (file.type != QLatin1String("3"))
        return fallback;
    QImage still;
    // A video's still is looked for in the memory cache first, then on disk.
    if (!file.preFileUrl.isEmpty()) {
        const QString key = QStringLiteral("%1&th=%2").arg(file.preFileUrl).arg(3);
        if (const auto cache = QVRImageDownloader::shareDownLoader().fileCache()) {
            const QVariant held = cache->memoryCachedObject(key);
            // The memory cache may hold a decoded image or the raw bytes, so both are tried. Empty
            // bytes give a null image, which leads on to the disk.
            still = held.canConvert<QImage>() ? held.value<QImage>() : QImage::fromData(held.toByteArray());
        }
        if (still.isNull())
            still = QImage::fromData(QVRFileCache::shareCache().getDataFromDisk(key));
    }
    if (still.isNull())
        still = PelmoShareFeedImages::image(QStringLiteral("vedio_play_back"));
    QImage out(110, 110, QImage::Format_ARGB32_Premultiplied);
    // Black shows through wherever the still is transparent. The still is stretched to the square
    // of 110, and the mark of 46 is centred in it: (110 - 46) / 2 = 32.
    out.fill(Qt::black);
    QPainter painter(&out);
    painter.drawImage(QRect(0, 0, 110, 110), still);
    painter.drawImage(QRect(32, 32, 46, 46), PelmoShareFeedImages::image(QStringLiteral("icon_shipin")));
    return out;
}

}  // namespace

WeiboMainTableViewCell::WeiboMainTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : PelmoShareWithFavourTableViewCell(reuseIdentifier, parent)
{
    labelPlace()->installEventFilter(this);
    labelPlace()->setCursor(Qt::PointingHandCursor);
    // Sharing the reply button's parent puts both in the same coordinates, which layoutSubviews()
    // relies on.
    m_btnShare = new Button(btnReply()->parentWidget());
    m_btnShare->setObjectName(QStringLiteral("btnShare"));
    m_btnShare->setImage(QPixmap::fromImage(PelmoShareFeedImages::image(QStringLiteral("feed_share"))));
    m_btnShare->setAction([this] { btnShareAction(); });
}

QString WeiboMainTableViewCell::shareAddress(const QString &base, const QString &msgId)
{
    // For msgId "7" the text "7&type=1" becomes "NyZ0eXBlPTE=" in Base64 and "NyZ0eXBlPTE%3D"
    // after escaping. The base must come without a slash at its end, since one is added here.
    QString root = base;
    if (root.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        root = QStringLiteral("http://") + root.mid(8);
    // Base64 uses "+", "/" and "=", all escaped here.
    const QByteArray id = QUrl::toPercentEncoding(QString::fromLatin1(QStringLiteral("%1&type=1").arg(msgId).toUtf8().toBase64()));
    // Both values go in with a single arg() call, so a percent sign in the base is not read as a
    // place marker.
    return QStringLiteral("%1/share/shareInfo.htm?id=%2").arg(root, QString::fromLatin1(id));
}

WeiboMainTableViewCell::ShareContent WeiboMainTableViewCell::shareContent(const Post &post)
{
    ShareContent out;
    if (!post)
        return out;
    // A link post may still have no link model; then the fixed title and text are used and the
    // address stays empty.
    if (post->isURLType()) {
        const auto link = post->urlModel();
        out.title = link && !link->title.isEmpty() ? link->title : QStringLiteral("Hi,给你一条分享!");
        out.text = link && !link->content.isEmpty() ? link->content : QStringLiteral("分享链接");
        out.url = link ? QUrl(link->url) : QUrl();
        if (link && !link->image.isEmpty())
            out.image = QVRFileCache::shareCache().getImageFromCache(link->image);
        // Covers a link without a picture as well as one whose picture is not in the cache.
        if (out.image.isNull())
            out.image = PelmoShareFeedImages::image(QStringLiteral("fenxiang_pic"));
        return out;
    }
    // The title stays empty for these posts.
    out.text = post->contentValue();
    out.image = sharePicture(*post);
    const auto *weibo = dynamic_cast<const WeiboData *>(post.get());
    // StrictMode turns a malformed address into an invalid QUrl instead of letting Qt repair it.
    out.url = QUrl(shareAddress(PelmoBaseRequestConfiguration::baseURL(), weibo ? weibo->msgId : QString()),
                   QUrl::StrictMode);
    return out;
}

void WeiboMainTableViewCell::btnShareAction()
{
    // The post is read at the moment of the tap, so a reused cell shares the one it shows now.
    const ShareContent content = shareContent(model());
    ShareUtil *util = ShareUtil::instance();
    if (!util) {
        Log::warning(QStringLiteral("colleague circle: no share menu installed; the post was not shared"));
        return;
    }
    util->shareToExtra(content.text, content.image, content.url, content.title, containerViewController());
}

void WeiboMainTableViewCell::layoutSubviews()
{
    // The base class goes first, because the reply button's position and state are read right
    // after it.
    PelmoShareWithFavourTableViewCell::layoutSubviews();
    // Beside the reply button, shown with it for posts the server holds.
    const QRect reply = btnReply()->geometry();
    // 40 to the left with a width of 36 leaves a gap of 4 before the reply button.
    m_btnShare->setGeometry(reply.x() - 40, reply.y(), 36, 22);
    // isHidden() is asked rather than isVisible(), which is also false while a parent is not yet
    // on screen.
    m_btnShare->setVisible(model() && !model()->isLocal() && !btnReply()->isHidden() && btnReply()->isEnabled());
}

void WeiboMainTableViewCell::customConfiguration(const Post &post)
{
    PelmoShareWithFavourTableViewCell::customConfiguration(post);
    const auto place = post ? post->address() : nullptr;
    const QString text = place ? place->addrDescription() : QString();
    // Set even when empty, so a reused cell does not keep the place of its former post.
    labelPlace()->setText(text);
    labelPlace()->setVisible(!text.isEmpty());
}

void WeiboMainTableViewCell::lookContact(const std::shared_ptr<ContactData> &contact)
{
    AvatarImageView::setMlogo(mLogo(), contact, containerViewController(), QStringLiteral("PeopleMainShareViewController"));
}

bool WeiboMainTableViewCell::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == labelPlace() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // The release is consumed here; all other events go on to the base class's filter.
        placeClickAction();
        return true;
    }
    return PelmoShareWithFavourTableViewCell::eventFilter(watched, event);
}
