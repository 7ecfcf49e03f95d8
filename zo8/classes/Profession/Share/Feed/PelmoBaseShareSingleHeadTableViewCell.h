#pragma once

// The first row of a post's detail screen: avatar, name, time, the whole
// text (never folded), a link box with its note or the attachment grid,
// and the place row with its map button. Reports through
// PelmoTableViewCellDelegate: "placeClickAction" with the post and
// "lookURL" with the link.

#include "Core/Model/PelmoShareDisplayModelProtocol.h"
#include "Core/Controls/QVRCustomSeparatorCell.h"
#include "FeedWeakDelegate.h"

#include <QPointer>

class Button;
class CoreLabelLinkHandle;
class ImageView;
class Label;
class PelmoShareLinkBox;
class PelmoTableViewCellDelegate;
class QVRCoreLabel;
class QVRShowImageControl;
class ViewController;

class PelmoBaseShareSingleHeadTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    using Post = PelmoShareDisplayPtr;

    explicit PelmoBaseShareSingleHeadTableViewCell(
        const QString &reuseIdentifier = QStringLiteral("PelmoBaseShareSingleHeadTableViewCell"), QWidget *parent = nullptr);

    static float calculate(const PelmoShareDisplayModelProtocol &post);
    static void clearup(const QList<Post> &posts);
    static QFont contentFont();
    static double contentWidth();

    void configuration(const Post &post);
    // The detail screen owns the post.
    Post model() const { return m_model.lock(); }

    ViewController *containerViewController() const;
    void setContainerViewController(ViewController *screen);
    // Not owned; a QObject delegate is forgotten when it goes.
    PelmoTableViewCellDelegate *delegate() const;
    void setDelegate(PelmoTableViewCellDelegate *delegate);

    void mapClickAction();
    void btnLookURLAction();

    ImageView *mLogo() const { return m_mLogo; }
    Label *title() const { return m_title; }
    Label *time() const { return m_time; }
    QVRCoreLabel *content() const { return m_content; }
    QVRShowImageControl *imageContent() const { return m_imageContent; }
    QWidget *urlView() const;
    Label *urlTitle() const;
    ImageView *urlImage() const;
    Label *urlAlert() const { return m_urlAlert; }
    Button *btnUrl() const;
    Button *mapBtn() const { return m_mapBtn; }
    ImageView *mapImage() const { return m_mapImage; }
    Label *mapLabel() const { return m_mapLabel; }
    Button *btnReply() const { return m_btnReply; }

protected:
    void layoutSubviews() override;

private:
    QPointer<ViewController> m_container;
    FeedWeakDelegate<PelmoTableViewCellDelegate> m_delegate;
    std::weak_ptr<PelmoShareDisplayModelProtocol> m_model;
    CoreLabelLinkHandle *m_coreLabelHandle;
    int m_textHeight = 0;
    int m_gridHeight = 0;

    Button *m_btnReply;
    ImageView *m_mLogo;
    Label *m_title;
    Label *m_time;
    QVRCoreLabel *m_content;
    QVRShowImageControl *m_imageContent;
    PelmoShareLinkBox *m_urlView;
    Label *m_urlAlert;
    Button *m_mapBtn;
    ImageView *m_mapImage;
    Label *m_mapLabel;
};
