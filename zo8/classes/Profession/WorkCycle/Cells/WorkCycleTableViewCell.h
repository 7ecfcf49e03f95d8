#pragma once

// One post of the work-circle feed: the shared praise-and-reply post cell
// with the scope marks (a lock on a private post; for the author, a button
// listing who may or may not see a post scoped to labels), the mention line
// ("提到了..." for the author, "提到了我" for a reminded reader), and a
// reply area 10 points above its rows.

#include "Profession/Share/Feed/PelmoShareWithFavourTableViewCell.h"

#include <QPoint>

class WorkCycleTableViewCell : public PelmoShareWithFavourTableViewCell {
    Q_OBJECT
public:
    static constexpr int kMentionHeight = 20;
    static constexpr int kReplyTop = 10;

    explicit WorkCycleTableViewCell(const QString &reuseIdentifier = QStringLiteral("WorkCycleTableViewCell"),
                                    QWidget *parent = nullptr);
    ~WorkCycleTableViewCell() override;

    static float calculate(const PelmoShareDisplayModelProtocol &post, int rowWidth = 0);
    static float heightForReply(const PelmoShareDisplayModelProtocol &post);
    static float heightForReply(const PelmoShareDisplayModelProtocol &post, double fontSize);
    static void clearup(const QList<Post> &posts);
    // The mention line's text for the login member; empty when it shows none.
    static QString mentionText(const PelmoShareDisplayModelProtocol &post);

    Button *btnMans() const { return m_btnMans; }
    Label *atsLabel() const { return m_atsLabel; }
    // Reports "lookMans" with the post.
    void btnManAction();

protected:
    // The author's avatar opens his album.
    void lookContact(const std::shared_ptr<ContactData> &contact) override;
    void customConfiguration(const Post &post) override;
    float rowHeight() const override;
    void layoutSubviews() override;
    // A tap on the place line reports "placeClickAction".
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Button *m_btnMans;
    Label *m_atsLabel;
    QPoint m_placePress;
};
