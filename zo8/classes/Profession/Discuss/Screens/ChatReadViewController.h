#pragma once

// The read-notice composer: a title (pre-filled), a content text with emoji
// and up to nine attachments, sent through the outbox (attachments first,
// their ids as "fiIds", then request 932). Once the server answers, the new
// notice joins the discussion's local messages. The unsent content is kept
// per discussion; the title and the attachments are not kept.
//
// Input by key: "discussData", a DiscussProgressData carrying the
// discussion's gCoId, coId and dId.

#include "Core/Screens/BaseViewController.h"

#include "Network/QVRNetworkResponseParserProtocol.h"

#include <QVariant>
#include <memory>

class DiscussProgressData;
class PelmoBaseStorageKeyModel;
class QVRAddFileSubView;
class QVRTextView;
class ReadToolBarController;
class ScrollView;
class TextField;

class ChatReadViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QVariant discussData READ discussDataVariant WRITE setDiscussDataVariant)
public:
    static constexpr double kAddFileBottom = 568;
    // The notice's publish request and its outbox kind.
    static constexpr qint64 kPublishNotice = 932;
    static constexpr qint64 kNoticeOutboxType = 7;

    explicit ChatReadViewController(QWidget *parent = nullptr);
    ~ChatReadViewController() override;

    std::shared_ptr<DiscussProgressData> discussData() const { return m_discussData; }
    void setDiscussData(const std::shared_ptr<DiscussProgressData> &data) { m_discussData = data; }

    void sendAction();
    void backAction() override;
    void becomeFirstResponder();
    void textFieldDidBeginEditing();

    ScrollView *scrollView() const { return m_scrollView; }
    TextField *textField() const { return m_textField; }
    QVRTextView *textView() const { return m_textView; }
    QVRAddFileSubView *addFileController() const { return m_addFileController; }
    ReadToolBarController *toolBarController() const { return m_toolBarController; }
    bool didShow() const { return m_didShow; }
    bool repeat() const { return m_repeat; }
    // The draft key of the discussion's unsent content.
    std::shared_ptr<PelmoBaseStorageKeyModel> storageKey() const;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QVariant discussDataVariant() const { return QVariant::fromValue(m_discussData); }
    void setDiscussDataVariant(const QVariant &value);
    void layoutForm();
    void sent(bool success, const QVRResponsePtr &result);
    void closeComposer();

    std::shared_ptr<DiscussProgressData> m_discussData;
    ScrollView *m_scrollView = nullptr;
    TextField *m_textField = nullptr;
    QVRTextView *m_textView = nullptr;
    QVRAddFileSubView *m_addFileController = nullptr;
    ReadToolBarController *m_toolBarController = nullptr;
    bool m_didShow = false;
    bool m_repeat = false;
    qint64 m_outboxEntry = 0;  // this form's outbox entry, replaced when sent again
};
