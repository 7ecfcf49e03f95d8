#pragma once

// The post cell of the social feeds: the reply button opens a small panel
// with praise and comment, the praise icon swells for a moment before the
// praise is reported, the replies show with the praise line first, and a
// tap on an empty part of the post is reported. At most one panel of a
// feed is open.

#include "PelmoBaseShareTableViewCell.h"

#include <QPointer>

class QAbstractAnimation;

class PelmoShareWithFavourTableViewCell : public PelmoBaseShareTableViewCell {
    Q_OBJECT
    // Animated: the panel's width and its buttons' opacity, the praise icon.
    Q_PROPERTY(int panelWidth READ panelWidth WRITE setPanelWidth)
    Q_PROPERTY(double panelOpacity READ panelOpacity WRITE setPanelOpacity)
    Q_PROPERTY(QSize favourIconSize READ favourIconSize WRITE setIconSize)
public:
    static constexpr int kPanelWidth = 170;
    static constexpr int kPanelMs = 250;
    static constexpr int kSwellMs = 300;
    static constexpr int kShrinkMs = 200;

    explicit PelmoShareWithFavourTableViewCell(
        const QString &reuseIdentifier = QStringLiteral("PelmoShareWithFavourTableViewCell"), QWidget *parent = nullptr);
    ~PelmoShareWithFavourTableViewCell() override;

    static float calculate(const PelmoShareDisplayModelProtocol &post, int rowWidth = 0);
    // Failed: 33; with replies: 7 + the rows; else 0.
    static float heightForReply(const PelmoShareDisplayModelProtocol &post);
    static float heightForReply(const PelmoShareDisplayModelProtocol &post, double fontSize);

    void btnReplyAction() override;
    // A recycled row starts with its panel closed.
    void prepareForReuse() override;
    void hideReply();
    void btnCommentAction();
    void btnFavourAction();
    void tapEmptyAction();

    // Closed (hidden), open, or closing (shown while its width runs to 0).
    bool isPanelOpen() const;
    int panelWidth() const { return m_panelWidth; }
    // The open panel: 170 at the standard size, wider when the chosen size
    // needs it for its words.
    int openPanelWidth() const;
    double panelOpacity() const { return m_panelOpacity; }
    QSize favourIconSize() const { return m_iconSize; }

    QWidget *replyView() const { return m_replyView; }
    Label *favourLabel() const { return m_favourLabel; }
    ImageView *favourAniImage() const { return m_favourAniImage; }
    QWidget *backView() const { return m_backView; }
    Button *btnFavour() const { return m_btnFavour; }
    Button *btnComment() const { return m_btnComment; }

    // Inner table rows: the failed row, else reply rows.
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void setTableReply(TableView *table) override;
    void customConfiguration(const Post &post) override;
    float rowHeight() const override;
    void layoutSubviews() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setPanelWidth(int width);
    void setPanelOpacity(double opacity);
    void setIconSize(const QSize &size);
    void animatePanel(int to, double opacity, std::function<void()> done);
    void animateIcon(const QSize &to, int ms, std::function<void()> done);

    QWidget *m_backView;
    QWidget *m_replyView;
    Label *m_favourLabel;
    ImageView *m_favourAniImage;
    Button *m_btnFavour;
    Button *m_btnComment;
    int m_panelWidth = 0;
    QSize m_iconSize{16, 15};
    double m_panelOpacity = 0;
    QPointer<QAbstractAnimation> m_panelAnimation;
    QPointer<QAbstractAnimation> m_iconAnimation;
};
