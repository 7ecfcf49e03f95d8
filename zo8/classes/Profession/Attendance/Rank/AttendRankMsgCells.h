#pragma once

// The two cards of the "考勤" message list. A rank card names the day whose
// clock-in champion it announces, with the champion's avatar, the rank and
// the clock-in time (hidden when the company's clock-in time switch is
// "2"); a praise card says that a colleague has just praised the member.
// Both show a time header when their record asks for one; heights are
// constants per kind.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <QPointer>
#include <memory>

class AttendRankMsgGroupData;
class ImageView;
class Label;
class ViewController;

class AttendRankMsgCardBase : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 35;

    AttendRankMsgCardBase(const QString &reuseIdentifier, QWidget *parent);

    Label *timeLabel() const { return m_timeLabel; }
    QWidget *timeBackView() const { return m_timeBackView; }
    ViewController *containerViewController() const { return m_container; }
    void setContainerViewController(ViewController *screen) { m_container = screen; }

protected:
    void fillTime(const AttendRankMsgGroupData &record);
    void layoutSubviews() override;
    // Below the time header when it shows: kHeaderHeight at the standard
    // size, grown with the chosen size as the time grows.
    int cardTop() const { return m_showTime ? headerHeight() : 0; }
    static int headerHeight();

    QWidget *m_timeBackView = nullptr;
    Label *m_timeLabel = nullptr;

private:
    QPointer<ViewController> m_container;
    bool m_showTime = false;
};

class AttendRankMsgGroupCell : public AttendRankMsgCardBase {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("rankcell");

    explicit AttendRankMsgGroupCell(QWidget *parent = nullptr);

    static int calculate(const AttendRankMsgGroupData &record);
    void configuration(const std::shared_ptr<AttendRankMsgGroupData> &record);

    QWidget *detailBackView() const { return m_detailBackView; }
    Label *rankLabel() const { return m_rankLabel; }
    Label *gmtOnLabel() const { return m_gmtOnLabel; }
    Label *dakashijianLabel() const { return m_dakashijianLabel; }
    Label *championLabel() const { return m_championLabel; }
    ImageView *mlogo() const { return m_mlogo; }

protected:
    void layoutSubviews() override;

private:
    QWidget *m_detailBackView = nullptr;
    Label *m_rankLabel = nullptr;
    Label *m_rankCaption = nullptr;
    Label *m_gmtOnLabel = nullptr;
    Label *m_dakashijianLabel = nullptr;
    Label *m_championLabel = nullptr;
    ImageView *m_mlogo = nullptr;
    QWidget *m_dvLine = nullptr;
};

class AttendPraiseMsgGroupCell : public AttendRankMsgCardBase {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("praisecell");

    explicit AttendPraiseMsgGroupCell(QWidget *parent = nullptr);

    static int calculate(const AttendRankMsgGroupData &record);
    void configuration(const std::shared_ptr<AttendRankMsgGroupData> &record);

    QWidget *praiseBackView() const { return m_praiseBackView; }
    ImageView *mLogo() const { return m_mLogo; }
    Label *detialLabel() const { return m_detialLabel; }

protected:
    void layoutSubviews() override;

private:
    QWidget *m_praiseBackView = nullptr;
    ImageView *m_mLogo = nullptr;
    Label *m_detialLabel = nullptr;
};
