#pragma once

// One pill-shaped tag of a label view: the label's title, blue while the
// label is chosen, filled blue with a white title while a first backspace
// marks it for removal.

#include "Core/Model/Contact/FriendLabelData.h"
#include "ui/Button.h"

#include <QSize>

class FriendLabelButton : public Button {
    Q_OBJECT
public:
    static constexpr int kHeight = 30;
    static constexpr int kMinimumWidth = 40;
    static constexpr int kPadding = 20;
    static constexpr int kFontSize = 13;
    static constexpr QRgb kChosenColor = 0x44ADFF;

    explicit FriendLabelButton(QWidget *parent = nullptr);

    FriendLabelDataPtr data() const { return m_data; }
    void setData(const FriendLabelDataPtr &data);
    bool willDelete() const { return m_willDelete; }
    void setWillDelete(bool willDelete);
    // 40 wide below a 20-point title, else the title plus 20; 30 high.
    QSize expectSize() const;
    // The width of a tag showing `title`.
    static int tagWidth(const QString &title);
    static QFont titleFont();

private:
    void applyLook();

    FriendLabelDataPtr m_data;
    bool m_willDelete = false;
};
