#pragma once

// One member of the day's clock-in ranking: a medal for the first three and
// a number after that, avatar, name, clock-in time, the exceptions of that
// clock-in, and the praise area (count and thumb). The thumb praises the
// colleague (1916) or withdraws the praise (1917) and the row changes only
// once the server agreed; on the member's own row it opens who praised him.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <QPointer>
#include <memory>

class AttendRecordData;
class Button;
class ImageView;
class Label;

class AttendRankCellDelegate {
public:
    virtual ~AttendRankCellDelegate() = default;
    virtual void clickRankNum(const std::shared_ptr<AttendRecordData> &record) = 0;
};

class AttendRankCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("AttendRankCell");
    static constexpr int kHeight = 55;
    static constexpr int kZanWidth = 44;
    static constexpr int kZanHiddenWidth = 5;

    explicit AttendRankCell(QWidget *parent = nullptr);
    ~AttendRankCell() override;

    // The row: 55 points, more when the name and the tag line at the chosen
    // font size need more.
    static int rowHeight();

    void setController(AttendRankCellDelegate *controller) { m_controller = controller; }
    void setCoId(const QString &coId) { m_coId = coId; }
    QString coId() const { return m_coId; }

    void configuration(const std::shared_ptr<AttendRecordData> &record, qint64 index);
    std::shared_ptr<AttendRecordData> data() const { return m_data.lock(); }

    // Whether the login member is among the record's praisers.
    static bool praised(const AttendRecordData &record);
    bool praised() const;
    // The exception tags of a record: "(新设备,范围外,迟到)" or empty.
    static QString tagText(const AttendRecordData &record);
    void zanClick();

    ImageView *rank123ImageView() const { return m_rank123ImageView; }
    ImageView *huiseImageView() const { return m_huiseImageView; }
    Label *rankNumLabel() const { return m_rankNumLabel; }
    ImageView *headImage() const { return m_headImage; }
    Label *nameLabel() const { return m_nameLabel; }
    Label *timeLabel() const { return m_timeLabel; }
    Label *detialLabel() const { return m_detialLabel; }
    QWidget *zanView() const { return m_zanView; }
    Button *zanBtn() const { return m_zanBtn; }
    Button *zanNum() const { return m_zanNum; }
    int zanViewWidth() const { return m_zanWidth; }

protected:
    void layoutSubviews() override;

private:
    void showPraise(const AttendRecordData &record);
    static void applyPraise(const std::shared_ptr<AttendRecordData> &record, bool add);

    std::weak_ptr<AttendRecordData> m_data;
    AttendRankCellDelegate *m_controller = nullptr;
    QString m_coId;
    int m_zanWidth = kZanWidth;
    ImageView *m_rank123ImageView = nullptr;
    ImageView *m_huiseImageView = nullptr;
    Label *m_rankNumLabel = nullptr;
    ImageView *m_headImage = nullptr;
    Label *m_nameLabel = nullptr;
    Label *m_timeLabel = nullptr;
    Label *m_detialLabel = nullptr;
    QWidget *m_zanView = nullptr;
    Button *m_zanBtn = nullptr;
    Button *m_zanNum = nullptr;
};
