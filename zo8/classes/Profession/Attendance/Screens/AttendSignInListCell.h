#pragma once

// One member of a day's sign-in summary: avatar, name and "%ld条记录". Its
// swipe button reads "关注" on the list of all signers (type 3) and
// "取消关注" otherwise; the host answers the button.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <memory>

class ImageView;
class Label;
class SingInListData;

class AttendSignInListCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("AttendSignInListCell");
    static constexpr float kHeight = 55;

    explicit AttendSignInListCell(QWidget *parent = nullptr);
    ~AttendSignInListCell() override;

    static float calculate() { return kHeight; }
    void configuration(const std::shared_ptr<SingInListData> &row);
    qint64 sType = 0;
    QStringList rightButtonTitles() const;

    Label *nameLabel() const { return m_nameLabel; }
    Label *countLabel() const { return m_countLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutCount();

    ImageView *m_headImageView = nullptr;
    Label *m_nameLabel = nullptr;
    Label *m_countLabel = nullptr;
};
