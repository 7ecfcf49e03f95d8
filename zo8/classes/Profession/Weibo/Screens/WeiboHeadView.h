#pragma once

// The cover header of the circle's lists: a wide cover picture, the
// member's avatar, name and signature, and the followed, mentions and
// category buttons. Every button and the avatar report to the delegate.
// On the login member's own header a tap on the cover picks a new picture
// (camera or album), shows it at once, uploads it (request code of the
// delegate, 519 by default) and sets it (516 by default; the work circle
// answers 1417); a failure brings the old picture back and shows the
// server's message.

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class Button;
class ContactData;
class ImageView;
class Label;
class WeiboHeadImageData;
class WeiboHeadView;

class WeiboHeadViewDelegate {
public:
    virtual ~WeiboHeadViewDelegate() = default;
    virtual void weiboHeadViewToMemberShare(WeiboHeadView *view) { Q_UNUSED(view) }
    // Request codes; nullopt: not answered (519 and 516).
    virtual std::optional<int> weiboHeadViewUploadImageTag(WeiboHeadView *view)
    {
        Q_UNUSED(view)
        return std::nullopt;
    }
    virtual std::optional<int> weiboHeadViewSetPhotoTag(WeiboHeadView *view)
    {
        Q_UNUSED(view)
        return std::nullopt;
    }
    virtual void weiboHeadViewMyAttention(WeiboHeadView *view) { Q_UNUSED(view) }
    virtual void weiboHeadViewAtMe(WeiboHeadView *view) { Q_UNUSED(view) }
    virtual void weiboHeadViewType(WeiboHeadView *view) { Q_UNUSED(view) }
};

class WeiboHeadView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kUploadRequest = 519;
    static constexpr int kSetPhotoRequest = 516;
    static constexpr int kCoverHeight = 220;
    static constexpr int kHeight = 304;
    static inline const QString kDefaultCover = QStringLiteral("weibo_head_back_default.png");

    explicit WeiboHeadView(QWidget *parent = nullptr);
    ~WeiboHeadView() override;

    // Either may be null. Without a contact the name, signature and avatar
    // keep what they showed.
    void configuration(const std::shared_ptr<ContactData> &contact, const std::shared_ptr<WeiboHeadImageData> &imageData);
    // The list's vertical offset: below 0 the dark band fills the gap
    // opened above the header.
    void scrollViewDidScroll(int offsetY);
    // Starts a cover change (the cover's tap on the member's own header).
    void changeWeiboHeadImage();
    int tagForUploadImage();
    int tagForSetPhoto();

    WeiboHeadViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(WeiboHeadViewDelegate *delegate) { m_delegate = delegate; }
    // The screen the picker opens from.
    QWidget *controller() const { return m_controller; }
    void setController(QWidget *controller) { m_controller = controller; }
    QString coId() const { return m_coId; }
    void setCoId(const QString &coId) { m_coId = coId; }

    // The picture picker: calls `done` with the pick (a
    // QVRImageSelectResultPtr) or nothing usable; the camera-or-album sheet
    // unless a test sets another.
    using Picker = std::function<void(QWidget *controller, std::function<void(const QVariant &)> done)>;
    void setPicker(Picker picker) { m_picker = std::move(picker); }

    bool coverChangeable() const { return m_coverChangeable; }
    std::shared_ptr<ContactData> contact() const { return m_contact; }
    std::shared_ptr<WeiboHeadImageData> imageData() const { return m_imageData; }
    ImageView *backImage() const { return m_backImage; }
    QWidget *backView() const { return m_backView; }
    ImageView *mLogo() const { return m_mLogo; }
    Label *mName() const { return m_mName; }
    Label *mSign() const { return m_mSign; }
    Button *myAttention() const { return m_myAttention; }
    Button *atMe() const { return m_atMe; }
    Button *type() const { return m_type; }
    // The picture drawn where no cover is set.
    static QImage defaultCover();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void picked(const QVariant &result);
    void restore(const QImage &old, const QString &message);
    void layout();

    ImageView *m_backImage;
    QWidget *m_backView;
    ImageView *m_mLogo;
    Label *m_mName;
    Label *m_mSign;
    Button *m_myAttention;
    Button *m_atMe;
    Button *m_type;
    QWidget *m_separatorLine1;
    QWidget *m_separatorLine2;
    std::shared_ptr<ContactData> m_contact;
    std::shared_ptr<WeiboHeadImageData> m_imageData;
    WeiboHeadViewDelegate *m_delegate = nullptr;
    QPointer<QWidget> m_controller;
    QString m_coId;
    Picker m_picker;
    bool m_coverChangeable = false;
};
