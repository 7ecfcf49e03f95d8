#pragma once

// One hit of the chat history search: the sender's avatar and name, the
// message and its chat-style time.

#include "ui/TableViewCell.h"

#include <memory>

class ImageView;
class Label;
class TalkData;
class ViewController;

class TalkSearchTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("TalkSearchTableViewCell");
    static constexpr int kHeight = 65;

    explicit TalkSearchTableViewCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);

    // The sender: the login member (`mid`) for own messages, else `friendId`.
    void configuration(const std::shared_ptr<TalkData> &message, ViewController *screen = nullptr);

    ImageView *avatar() const { return m_avatar; }
    Label *nameLabel() const { return m_name; }
    Label *contentLabel() const { return m_content; }
    Label *timeLabel() const { return m_time; }

private:
    ImageView *m_avatar;
    Label *m_name;
    Label *m_content;
    Label *m_time;
};
