/*
 * Feeds colleague-circle posts to the shared album row. Measuring, cache clearing and display all
 * build their input with rowOf, so a post's height, its cached text layout and the row on screen
 * rest on the same values.
 */
#include "PeopleMainShareViewCell.h"

#include "Profession/Weibo/Model/WeiboData.h"

#include "component/control/attach/QVRShowImageControl.h"

PeopleMainShareViewCell::PeopleMainShareViewCell(QWidget *parent)
    : PelmoShareAlbumTableViewCell(kIdentifier, Look::ColleaguePage, parent)
{
}

PelmoShareAlbumTableViewCell::Row PeopleMainShareViewCell::rowOf(const WeiboData &post)
{
    Row row = PelmoShareAlbumTableViewCell::rowOf(post);
    // Text that is empty or not a number gives the row id 0.
    row.id = post.msgId.toLongLong();
    row.hasPlace = !post.addr.isEmpty();
    return row;
}

float PeopleMainShareViewCell::calculate(const WeiboData &post, int rowWidth)
{
    return PelmoShareAlbumTableViewCell::calculate(rowOf(post), Look::ColleaguePage, rowWidth);
}

void PeopleMainShareViewCell::clearup(const QList<std::shared_ptr<WeiboData>> &posts)
{
    for (const auto &post : posts) {
        if (post)
            PelmoShareAlbumTableViewCell::clearup(rowOf(*post), Look::ColleaguePage);
    }
}

void PeopleMainShareViewCell::configuration(const std::shared_ptr<WeiboData> &post)
{
    // A null post changes nothing: the row keeps its former post and views.
    if (!post)
        return;
    m_data = post;
    showRow(post, rowOf(*post));
}

void PeopleMainShareViewCell::stopLoad()
{
    imageControl()->cancelAllImageLoad();
}
