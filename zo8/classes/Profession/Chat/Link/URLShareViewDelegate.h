#pragma once

// What the link card asks of the conversation screen that sends.

#include <QString>
#include <memory>

class PelmoURLModel;
class UrlShareViewController;

class URLShareViewDelegate {
public:
    virtual ~URLShareViewDelegate() = default;
    // "发送": the link as a link message, then the note (when not empty) as text.
    virtual void shareViewSendURL(UrlShareViewController *card, const std::shared_ptr<PelmoURLModel> &link,
                                  const QString &message) = 0;
    // "取消".
    virtual void shareViewCancelSend(UrlShareViewController *card) = 0;
};
