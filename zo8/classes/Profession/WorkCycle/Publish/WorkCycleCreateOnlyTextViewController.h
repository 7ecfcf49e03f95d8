#pragma once

// "发表文字": a public post of text alone. A text holding a web address
// first becomes a link post from the page's preview; when the preview
// fails, the author sends the text as written, fetches again or (on a
// 320-point screen) goes back to editing. The post and request 1407 go to
// the outbox and the screen closes at once.

#include "Core/Screens/BaseViewController.h"

#include <QPointer>
#include <functional>
#include <memory>

class CycleCreateInputToolBar;
class PelmoURLFetchTool;
class PelmoURLModel;
class QVRTextView;
class ServiceParam;
class WorkCycleData;

class WorkCycleCreateOnlyTextViewController : public BaseViewController {
    Q_OBJECT
    // The text, the pictures and every choice wait on the form until it is sent.
    Q_PROPERTY(bool unsavedInput READ holdsInput CONSTANT)
public:
    bool holdsInput() const { return true; }
    static inline const QString kIdentifier = QStringLiteral("WorkCycleCreateOnlyTextViewController");
    using FetchComplete = std::function<void(bool ok, const std::shared_ptr<PelmoURLModel> &link)>;
    using Fetch = std::function<void(WorkCycleCreateOnlyTextViewController *screen, const QString &address,
                                     FetchComplete complete)>;

    explicit WorkCycleCreateOnlyTextViewController(QWidget *parent = nullptr);
    ~WorkCycleCreateOnlyTextViewController() override;

    // The one address a post may fetch: the first http or https address in
    // the text; null when there is none.
    static QString webAddressIn(const QString &text);

    void publishAction();
    void backAction() override;
    void _fetchURL(const std::shared_ptr<ServiceParam> &param, const std::shared_ptr<WorkCycleData> &post);
    void _publishAction(const std::shared_ptr<ServiceParam> &param, const std::shared_ptr<WorkCycleData> &post);

    bool hasPublish() const { return m_hasPublish; }
    QVRTextView *textView() const { return m_textView; }
    CycleCreateInputToolBar *toolBar() const { return m_toolBar; }
    // Tests replace the page fetch.
    void setFetch(Fetch fetch) { m_fetch = std::move(fetch); }

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutForm();
    void fetchFailed(const std::shared_ptr<ServiceParam> &param, const std::shared_ptr<WorkCycleData> &post);

    QVRTextView *m_textView = nullptr;
    CycleCreateInputToolBar *m_toolBar = nullptr;
    QPointer<PelmoURLFetchTool> m_fetchHandle;
    Fetch m_fetch;
    bool m_hasPublish = false;
};
