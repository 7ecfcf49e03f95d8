#pragma once

// A followed colleague: avatar, name and the follow button ("取消关注" in
// grey while followed, "关注" in blue after an unfollow).

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <functional>
#include <memory>

class AttentionElementData;
class Button;
class ImageView;
class Label;

class ContactAttentionTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("AttentionCell");

    explicit ContactAttentionTableViewCell(QWidget *parent = nullptr);

    // The company the colleague is looked up in.
    void configuration(const std::shared_ptr<AttentionElementData> &element, const QString &coId);
    std::shared_ptr<AttentionElementData> element() const { return m_element; }
    // Shows the record's state on the button.
    void showStatus();
    void setAttentionHandler(std::function<void(ContactAttentionTableViewCell *)> handler)
    {
        m_handler = std::move(handler);
    }

    ImageView *mlogo() const { return m_mlogo; }
    Label *mName() const { return m_mName; }
    Button *btnAttention() const { return m_btnAttention; }

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<AttentionElementData> m_element;
    std::function<void(ContactAttentionTableViewCell *)> m_handler;
    ImageView *m_mlogo;
    Label *m_mName;
    Button *m_btnAttention;
};
