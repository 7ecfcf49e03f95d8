#pragma once

// The form that publishes a company notice: a title, a content of at most
// 1000 characters, up to nine attachments, a category and a scope of
// members and departments (none: the whole company). It hands request 404,
// the local notice and the attachment upload to the outbox and closes at
// once; the outbox reports the result later. Never resent by itself: a
// failed send waits in the pending sends. Title, content and attachments of
// a new notice left without publishing are kept as drafts for the next new
// one. Given "editNotice", the form publishes a copy and never reads drafts.

#include "Core/Screens/BaseViewController.h"

#include <QList>
#include <QVariant>
#include <memory>

class Button;
class ContactData;
class DepartmentData;
class Label;
class NoticeData;
class NoticeTypeData;
class QVRAddFileSubView;
class ScrollView;
class TextField;
class TextView;

class NoticeReleaseViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QVariant type READ typeValue WRITE setTypeValue)
    Q_PROPERTY(QVariant editNotice READ editNoticeValue WRITE setEditNoticeValue)
    // Every choice on the form (recipients included) waits on it until the
    // notice is sent.
    Q_PROPERTY(bool unsavedInput READ holdsInput CONSTANT)
public:
    static inline const QString kIdentifier = QStringLiteral("NoticeReleaseViewController");
    static constexpr int kMaxContent = 1000;
    static constexpr int kMaxFiles = 9;
    static constexpr qint64 kPublishRequest = 404;
    static constexpr qint64 kUploadRequest = 403;
    static constexpr qint64 kOutboxType = 1;
    bool holdsInput() const { return true; }

    explicit NoticeReleaseViewController(QWidget *parent = nullptr);
    ~NoticeReleaseViewController() override;

    std::shared_ptr<NoticeTypeData> type() const { return m_type; }
    void setType(const std::shared_ptr<NoticeTypeData> &type);
    std::shared_ptr<NoticeData> editNotice() const { return m_editNotice; }
    const QList<std::shared_ptr<ContactData>> &selectMans() const { return m_selectMans; }
    const QList<std::shared_ptr<DepartmentData>> &selectDeparts() const { return m_selectDeparts; }
    // The scope as the picker returns it; no result keeps the scope before.
    void setScope(const QList<std::shared_ptr<ContactData>> &mans, const QList<std::shared_ptr<DepartmentData>> &departs);

    void releaseAction();
    void backAction() override;
    void btnTypeAction();
    void selectContact();
    // The request 404 the form would send now, its pairs in order.
    std::shared_ptr<class ServiceParam> publishParam(const QString &gmtCreate) const;

    TextField *textField() const { return m_textField; }
    TextView *textView() const { return m_textView; }
    Label *placeholder() const { return m_placeholder; }
    Label *label() const { return m_label; }
    Label *labelType() const { return m_labelType; }
    Label *labelSelectMan() const { return m_labelSelectMan; }
    Button *button() const { return m_button; }
    QVRAddFileSubView *fileSelectView() const { return m_fileSelectView; }

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QVariant typeValue() const;
    void setTypeValue(const QVariant &value);
    QVariant editNoticeValue() const;
    void setEditNoticeValue(const QVariant &value);
    void textViewDidChange();
    void layoutForm();
    void saveDrafts();
    void close();

    std::shared_ptr<NoticeTypeData> m_type;
    std::shared_ptr<NoticeData> m_editNotice;
    QList<std::shared_ptr<ContactData>> m_selectMans;
    QList<std::shared_ptr<DepartmentData>> m_selectDeparts;
    bool m_cutting = false;
    bool m_layingOut = false;
    ScrollView *m_scrollView = nullptr;
    TextField *m_textField = nullptr;
    TextView *m_textView = nullptr;
    Label *m_placeholder = nullptr;
    Label *m_label = nullptr;
    Button *m_typeRow = nullptr;
    Label *m_labelType = nullptr;
    Button *m_scopeRow = nullptr;
    Label *m_labelSelectMan = nullptr;
    QWidget *m_fileBackView = nullptr;
    QVRAddFileSubView *m_fileSelectView = nullptr;
    Button *m_button = nullptr;
};
