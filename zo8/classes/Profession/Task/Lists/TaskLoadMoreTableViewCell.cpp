/*
 * Draws one row from a task group's loading flag: configuration picks spinner and text, and
 * layoutSubviews places both inside the content view.
 */
#include "TaskLoadMoreTableViewCell.h"

#include "Profession/Task/Model/TaskArray.h"

#include "UIKit/QVRActivityIndicatorView.h"

#include "ui/Label.h"

TaskLoadMoreTableViewCell::TaskLoadMoreTableViewCell(QWidget *parent)
    : QVRNoneSeparatorCell(CellStyle::Default, kIdentifier, parent),
      m_indicatorView(new QVRActivityIndicatorView(contentView())),
      m_text(new Label(contentView()))
{
    m_indicatorView->setObjectName(QStringLiteral("indicatorView"));
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setTextColor(QColor(0x5E, 0x7F, 0xAC));
    QFont font;
    font.setPixelSize(13);
    m_text->setTextFont(font);
    m_text->setAlignment(Qt::AlignCenter);
}

void TaskLoadMoreTableViewCell::configuration(const std::shared_ptr<TaskArray> &group)
{
    // A null group counts as not loading, so the row then offers to load more.
    if (group && group->downing) {
        m_indicatorView->startAnimating();
        m_indicatorView->show();
        m_text->setText(QStringLiteral("正在加载"));
    } else {
        m_indicatorView->stopAnimating();
        m_indicatorView->hide();
        m_text->setText(QStringLiteral("加载更多"));
    }
    layoutSubviews();
}

void TaskLoadMoreTableViewCell::layoutSubviews()
{
    QVRNoneSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_text->setGeometry(0, 0, w, h);
    // The spinner sits left of the centred text: a 320 by 44 content view puts it at x 110 and y
    // 14, ending 34 pixels short of the middle.
    m_indicatorView->setGeometry(w / 2 - 50, (h - 16) / 2, 16, 16);
}
