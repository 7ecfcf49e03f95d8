#pragma once

// A search result of the colleague circle: avatar, name and time on one
// line, the place, at most two lines of text with the searched word
// coloured, then the link title or a one-line strip of the attachments.
// No buttons: a tap opens the post.

#include "Core/Controls/QVRCustomSeparatorCell.h"
#include "Core/Model/PelmoShareDisplayModelProtocol.h"

#include <QPointer>

class ImageView;
class Label;
class ViewController;
class ZTSearchShowCollectionView;

class WeiboSearchMainTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("WeiboSearchMainTableViewCell");

    explicit WeiboSearchMainTableViewCell(QWidget *parent = nullptr);

    static float calculate(const PelmoShareDisplayModelProtocol &post);
    static double contentWidth();

    void setKeyword(const QString &keyword) { m_keyword = keyword; }
    QString keyword() const { return m_keyword; }
    void setContainerViewController(ViewController *screen) { m_container = screen; }
    void configuration(const PelmoShareDisplayPtr &post);
    PelmoShareDisplayPtr model() const { return m_model; }
    void stopLoad();

    ImageView *mLogo() const { return m_mLogo; }
    Label *titleTime() const { return m_titleTime; }
    Label *addr() const { return m_addr; }
    Label *content() const { return m_content; }
    Label *urlName() const { return m_urlName; }
    ZTSearchShowCollectionView *imageContent() const { return m_imageContent; }

protected:
    void layoutSubviews() override;

private:
    PelmoShareDisplayPtr m_model;
    QString m_keyword;
    QPointer<ViewController> m_container;
    ImageView *m_mLogo;
    Label *m_titleTime;
    Label *m_addr;
    Label *m_content;
    Label *m_urlName;
    ImageView *m_urlImage;
    ZTSearchShowCollectionView *m_imageContent;
};
