#pragma once

// What a row of one member's posts (the colleague's page, the work-circle
// album) shows at the chosen size, for a day's first post with a folded
// text and a place: the date column, 全文 and the place line at the chosen
// size, each box as wide as its text and higher than at the standard size
// by what its line grew, all inside the row.

#include "../../../ChosenFontSizeFixture.h"

#include "Profession/Share/Feed/PelmoShareAlbumTableViewCell.h"
#include "UIKit/RichText/QVRCoreLabel.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"

#include <QFontMetrics>
#include <QHash>
#include <QPair>

#include <gtest/gtest.h>
#include <tuple>

// By box: its height at the standard size and its text's line there.
using AlbumRowStandard = QHash<QString, QPair<int, int>>;

inline void expectAlbumRowShowsWhole(const PelmoShareAlbumTableViewCell &cell, int rowHeight, int size,
                                     AlbumRowStandard &standard)
{
    const Label *day = cell.timeDay();
    const Label *month = cell.timeMonth();
    const Button *fold = cell.btnAll();
    const Label *place = cell.labelMap();
    ASSERT_TRUE(fold->isVisible());
    ASSERT_TRUE(place->isVisible());
    EXPECT_EQ(day->font().pixelSize(), ChosenFontScale::rounded(22));
    EXPECT_EQ(month->font().pixelSize(), ChosenFontScale::rounded(11));
    const QList<std::tuple<QString, const QWidget *, QString>> texts = {
        {"day", day, day->text()}, {"month", month, month->text()}, {"fold", fold, fold->currentTitle()},
        {"place", place, place->text().left(3)}};
    for (const auto &[name, box, text] : texts) {
        SCOPED_TRACE(name.toStdString());
        const int line = QFontMetrics(box->font()).height();
        EXPECT_GE(box->width(), UIStyle::textWidth(box->font(), text));
        if (box == fold) {
            EXPECT_EQ(fold->shownTitle(), fold->currentTitle()) << "the title inside the button's insets";
        }
        if (size == 16)
            standard.insert(name, {box->height(), line});
        else
            EXPECT_GE(box->height(), standard.value(name).first + line - standard.value(name).second - 1);
    }
    EXPECT_FALSE(place->QLabel::text().isEmpty());
    EXPECT_LE(day->geometry().bottom(), cell.timeview()->height());
    EXPECT_LE(month->geometry().bottom(), cell.timeview()->height());
    EXPECT_LE(cell.timeview()->geometry().right(), cell.content()->x());
    EXPECT_LE(place->geometry().bottom(), rowHeight);
    EXPECT_LE(fold->geometry().bottom(), place->geometry().top());
    if (size == 16) {
        EXPECT_EQ(fold->size(), QSize(44, 25));
        EXPECT_EQ(place->height(), 20);
    }
}
