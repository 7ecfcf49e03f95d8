/*
 * Builds the scoring dialog on top of TaskInputOverlay: five stars, an optional comment and two
 * buttons. btScoreAction keeps the score in m_btScoreNumer and lights the stars to match.
 * makeAction checks the score and the comment, closes the dialog and then passes both to m_block,
 * while cancelAction closes it without calling the block.
 */
#include "ZTScoreAlterView.h"

#include "utils/ChosenFontScale.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ProgressHUD.h"
#include "ui/UIStyle.h"

#include "UIKit/QVRTextView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

ZTScoreAlterView::ZTScoreAlterView(QWidget *parent) : TaskInputOverlay(QSize(280, 240), parent)
{
    QWidget *scoreView = box();
    scoreView->setObjectName(QStringLiteral("scoreView"));
    // The rule must name the object name set just above, as the base's rule for the old name no
    // longer applies to the box.
    scoreView->setStyleSheet(QStringLiteral("#scoreView { background: white; border-radius: 3px; }"));
    auto *column = new QVBoxLayout(scoreView);
    column->setContentsMargins(15, 15, 15, 15);
    column->setSpacing(10);
    auto *caption = new Label(QStringLiteral("验收评分"), scoreView);
    caption->setTextFont(ChosenFontScale::font(16, true));
    caption->setTextAlignment(Qt::AlignCenter);
    column->addWidget(caption);

    auto *stars = new QHBoxLayout;
    stars->addStretch();
    for (int i = 0; i < 5; ++i) {
        auto *star = new Button(scoreView);
        star->setObjectName(QStringLiteral("btScore_%1").arg(i + 1));
        star->setProperty("tag", kFirstStarTag + i);
        star->setTitle(QStringLiteral("☆"));
        star->setTitle(QStringLiteral("★"), Button::Selected);
        star->setTitleColor(QColor(0xCA, 0xD0, 0xD5));
        star->setTitleColor(QColor(0xF5, 0xA6, 0x23), Button::Selected);
        star->setTitleFont(UIStyle::font(26));
        star->setFixedSize(36, 36);
        // All five stars start lit. This sets only their look; m_btScoreNumer isn't touched here.
        star->setSelected(true);
        // The lambda captures its own copy of this tag, so each star reports its own number after
        // the loop has moved on.
        const int tag = kFirstStarTag + i;
        star->setAction([this, tag] { btScoreAction(tag); });
        stars->addWidget(star);
        m_stars.append(star);
    }
    stars->addStretch();
    column->addLayout(stars);

    m_text = new QVRTextView(scoreView);
    m_text->setObjectName(QStringLiteral("textViewScore"));
    m_text->setPlaceholder(QStringLiteral("验收评语（选填）"));
    m_text->setStyleSheet(QStringLiteral("#textViewScore { border: 0.5px solid #CAD0D5; }"));
    // The box keeps the room the dialog gives it: grown to its text, it
    // would shrink to one line and push the stars down at the first key.
    m_text->setHeightFollowContent(false);
    column->addWidget(m_text, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_cancelBtn = new Button(QStringLiteral("取消"), scoreView);
    m_cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    m_cancelBtn->setTitleColor(UIStyle::secondaryTextColor());
    m_cancelBtn->setBorder(QColor(0xCA, 0xD0, 0xD5), 0.5);
    m_cancelBtn->setCornerRadius(3);
    m_cancelBtn->setFixedHeight(36);
    m_makeBtn = new Button(QStringLiteral("确定"), scoreView);
    m_makeBtn->setObjectName(QStringLiteral("makeBtn"));
    m_makeBtn->setTitleColor(Qt::white);
    m_makeBtn->setBackgroundColor(QColor(0x5E, 0x7F, 0xAC));
    m_makeBtn->setCornerRadius(3);
    m_makeBtn->setFixedHeight(36);
    // Equal stretch factors share the row evenly between the two buttons, whatever their titles.
    buttons->addWidget(m_cancelBtn, 1);
    buttons->addWidget(m_makeBtn, 1);
    column->addLayout(buttons);

    m_cancelBtn->setAction([this] { cancelAction(); });
    m_makeBtn->setAction([this] { makeAction(); });
}

void ZTScoreAlterView::btScoreAction(int tag)
{
    // Tags run on from kFirstStarTag, so the third star's tag, kFirstStarTag + 2, gives n = 3.
    // Stars 0 to 2 are then lit and 3 and 4 go dark, so a later tap can lower the score as well as
    // raise it.
    const int n = tag - kFirstStarTag + 1;
    // A tag that belongs to no star leaves the score and the stars unchanged.
    if (n < 1 || n > m_stars.size())
        return;
    m_btScoreNumer = n;
    for (int i = 0; i < m_stars.size(); ++i)
        m_stars[i]->setSelected(i < n);
}

void ZTScoreAlterView::cancelAction()
{
    dissmiss();
}

void ZTScoreAlterView::makeAction()
{
    // While the dialog fades, a further call must not hand over the score a second time.
    if (dismissing())
        return;
    // A score of 0 means none was given; the dialog stays open so that the member can choose one.
    if (m_btScoreNumer == 0) {
        ProgressHUD::showToast(box(), QStringLiteral("请评分~"));
        return;
    }
    const QString comment = m_text->text();
    // The length is counted in UTF-16 units, and an empty comment passes because only the score is
    // required. A refused comment stays in the box to be shortened.
    if (comment.size() > kTextLimit) {
        ProgressHUD::showToast(box(), QStringLiteral("评价文字长度不可超过256个字符~"));
        return;
    }
    // The overlay is deleted only after the fade, so m_block and the score are still there for the
    // call below.
    dissmiss();
    if (m_block)
        m_block(m_btScoreNumer, comment);
}
