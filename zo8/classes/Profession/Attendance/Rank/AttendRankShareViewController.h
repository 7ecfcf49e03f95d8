#pragma once

// "今日打卡排行": the login member's clock-in result of a day as a card
// (avatar, name, rank, clock-in time and a line chosen by the rank), which
// "分享" captures and hands to the share menu with "我今天的打卡排名".
// Without a rank detail there is nothing to share and no "分享".

#include "Core/Screens/BaseViewController.h"

#include <QImage>
#include <memory>

class AttendRankDetialData;
class ImageView;
class Label;

class AttendRankShareViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QVariant shareData READ shareDataValue WRITE setShareDataValue)
public:
    static inline const QString kIdentifier = QStringLiteral("AttendRankShareViewController");
    static inline const QString kShareText = QStringLiteral("我今天的打卡排名");

    explicit AttendRankShareViewController(QWidget *parent = nullptr);
    ~AttendRankShareViewController() override;

    std::shared_ptr<AttendRankDetialData> shareData() const { return m_shareData; }
    void setShareData(const std::shared_ptr<AttendRankDetialData> &data) { m_shareData = data; }
    QVariant shareDataValue() const;
    void setShareDataValue(const QVariant &value);

    // The encouraging line for a rank and on-duty status.
    static QString detailText(const QString &rank, qint64 statusOn);
    // rank_Top and dakashijian_Top for a screen width.
    static QPair<int, int> tops(int screenWidth);

    void setView();
    // The card as it is drawn now, under the navigation bar.
    QImage cardImage();
    void shareRank();

    ImageView *mlogo() const { return m_mlogo; }
    Label *name() const { return m_name; }
    Label *detialL() const { return m_detialL; }
    Label *rankL() const { return m_rankL; }
    Label *timeL() const { return m_timeL; }
    int rankTop() const { return m_rankTop; }
    int dakashijianTop() const { return m_dakashijianTop; }

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutCard();

    std::shared_ptr<AttendRankDetialData> m_shareData;
    QWidget *m_card = nullptr;
    ImageView *m_mlogo = nullptr;
    Label *m_name = nullptr;
    Label *m_detialL = nullptr;
    Label *m_rankL = nullptr;
    Label *m_timeL = nullptr;
    Label *m_dakashijian = nullptr;
    int m_rankTop = 0;
    int m_dakashijianTop = 0;
};
