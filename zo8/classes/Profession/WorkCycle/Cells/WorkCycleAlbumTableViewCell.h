#pragma once

// One post in a member's work-circle album: the shared row of a page of one
// member's posts, at the member's chosen text size. A row put back in the
// list's pool stops its thumbnails; on one's own album a long press offers
// deletion.

#include "Profession/Share/Feed/PelmoShareAlbumTableViewCell.h"

#include <functional>
#include <memory>

class PressHold;
class WorkCycleData;

class WorkCycleAlbumTableViewCell : public PelmoShareAlbumTableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("WorkCycleAlbumTableViewCell");
    static constexpr int kLongPressMs = 500;

    explicit WorkCycleAlbumTableViewCell(QWidget *parent = nullptr);
    ~WorkCycleAlbumTableViewCell() override;

    // The row's height in a table `rowWidth` wide (0: across the screen);
    // leaves the text layout in the shared cache.
    static float calculate(const WorkCycleData &post, int rowWidth = 0);
    // Drops the cached text layouts of the posts.
    static void clearup(const QList<std::shared_ptr<WorkCycleData>> &posts);

    void configuration(const std::shared_ptr<WorkCycleData> &post);
    // Also done when the list takes the row off the screen.
    void cancelAllImageLoad();

    // Null: the row has no long press. The handler gets the post the row
    // shows when the press is held.
    using LongPress = std::function<void(const std::shared_ptr<WorkCycleData> &post)>;
    void setLongPressAction(LongPress action) { m_longPress = std::move(action); }
    bool hasLongPressAction() const { return bool(m_longPress); }
    // The list watches its rows' presses and keeps them: called once the
    // list has taken the row, this puts the row's own watch first again.
    void watchPressesFirst();
    // Whether the last press was held long; asking clears it.
    bool takeLongPress();
    void longPressAction();

    std::shared_ptr<WorkCycleData> data() const { return m_data; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static Row rowOf(const WorkCycleData &post);

    std::shared_ptr<WorkCycleData> m_data;
    LongPress m_longPress;
    PressHold *m_pressTimer = nullptr;
    bool m_longPressed = false;
};
