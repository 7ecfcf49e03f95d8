#pragma once

// The rows above the records of the CRM feeds: the visit feed's banner and
// its summary of three counts, and the client header of a timeline.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <QPointer>
#include <memory>

class CRMStatisticsData;
class ImageView;
class Label;
class ViewController;

// The visit feed's banner (picture "visit"). 161 points high.
class CRMVisitHeadTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("CRMVisitHeadTableViewCell");
    static constexpr int kHeight = 161;

    explicit CRMVisitHeadTableViewCell(QWidget *parent = nullptr);
    void configuration();
    ImageView *banner() const { return m_banner; }

protected:
    void layoutSubviews() override;

private:
    ImageView *m_banner;
};

// Three counts of the member's clients: visited yesterday, in intention and
// closed. 58 points high.
class CRMStatisticsTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("CRMStatisticsTableViewCell");
    static constexpr int kHeight = 58;

    explicit CRMStatisticsTableViewCell(QWidget *parent = nullptr);
    // kHeight at the standard size, grown with the chosen size.
    static int height();
    static float calculate(const std::shared_ptr<CRMStatisticsData> &) { return height(); }
    void configuration(const std::shared_ptr<CRMStatisticsData> &data);
    void setContainerViewController(ViewController *screen) { m_containerViewController = screen; }

    Label *yesterdayLab() const { return m_yesterday; }
    Label *intentionLab() const { return m_intention; }
    Label *dealLab() const { return m_deal; }

protected:
    void layoutSubviews() override;

private:
    Label *m_yesterday;
    Label *m_intention;
    Label *m_deal;
    Label *m_captions[3];
    QPointer<ViewController> m_containerViewController;
};

// A client's name and contact persons above its timeline: 50 points high
// without contact persons, 92 with.
class CRMFollowHeadTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("CRMFollowHeadTableViewCell");
    static constexpr int kHeight = 50;
    static constexpr int kLinkManHeight = 92;

    explicit CRMFollowHeadTableViewCell(QWidget *parent = nullptr);
    // At the standard size; both grow with the chosen size.
    static int heightFor(const QString &linkMan);
    void configuration(const QString &company, const QString &linkMan);

    Label *companysLab() const { return m_company; }
    Label *linkManLab() const { return m_linkMan; }

protected:
    void layoutSubviews() override;

private:
    Label *m_company;
    Label *m_linkMan;
};
