#pragma once

// The principal's row of a detail's members tab (a task's, a project's): its
// caption "负责人" drawn whole, and the principal's name standing clear of
// it, once the row shows in the table.

#include "ui/Label.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

#include "TestSupport.h"

#include <QLabel>
#include <gtest/gtest.h>

inline void expectPrincipalRowWhole(TableView *table)
{
    TableViewCell *row = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        ScreenTestHelpers::settle();
        row = table->cellForRow(IndexPath{0, 0});
        return row && row->isVisible();
    }, 5000));
    Label *caption = nullptr;
    for (Label *label : row->findChildren<Label *>())
        if (label->text() == QStringLiteral("负责人"))
            caption = label;
    ASSERT_NE(caption, nullptr);
    // What the label draws (QLabel's text), not the whole it keeps.
    EXPECT_EQ(static_cast<QLabel *>(caption)->text(), QStringLiteral("负责人"));
    const auto *name = row->findChild<Label *>(QStringLiteral("principalName"));
    ASSERT_NE(name, nullptr);
    EXPECT_GE(name->x(), caption->geometry().right());
}
