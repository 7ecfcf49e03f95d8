#pragma once

// Small pieces the read-notice and discussion file screens share.

#include <QString>

class QWidget;

namespace DiscussReadSupport {

// Rows of one page: 20 on a 414-point wide screen, 14 otherwise.
int pageSize();
// A text toast on the view (nothing for a null text).
void toast(QWidget *view, const QString &text);
// The avatar address at the small thumbnail size; empty for no avatar.
QString smallAvatarUrl(const QString &mLogo);

}  // namespace DiscussReadSupport
