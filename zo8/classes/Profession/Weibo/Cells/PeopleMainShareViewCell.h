#pragma once

// A post on a member's personal page: the shared row of a page of one
// member's posts, at the fixed text size of the colleague circle.

#include "Profession/Share/Feed/PelmoShareAlbumTableViewCell.h"

#include <memory>

class WeiboData;

class PeopleMainShareViewCell : public PelmoShareAlbumTableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("PeopleMainShareViewCell");

    explicit PeopleMainShareViewCell(QWidget *parent = nullptr);

    // The row's height in a table `rowWidth` wide (0: across the screen);
    // leaves the text layout in the shared cache.
    static float calculate(const WeiboData &post, int rowWidth = 0);
    // Drops the cached text layouts of the posts.
    static void clearup(const QList<std::shared_ptr<WeiboData>> &posts);

    void configuration(const std::shared_ptr<WeiboData> &post);
    void stopLoad();

    std::shared_ptr<WeiboData> data() const { return m_data; }

private:
    static Row rowOf(const WeiboData &post);

    std::shared_ptr<WeiboData> m_data;
};
