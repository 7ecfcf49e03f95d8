#pragma once

// A colleague-circle post row: the feed cell with praise and replies.

#include "Profession/Share/Feed/PelmoShareWithFavourTableViewCell.h"

class WeiboMainTableViewCell : public PelmoShareWithFavourTableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("MainWeiboCell");

    explicit WeiboMainTableViewCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr)
        : PelmoShareWithFavourTableViewCell(reuseIdentifier, parent)
    {
    }
};
