#pragma once

// Sends a web link into a chat or discussion as a link card: the typed
// address is checked, the preview tool reads the page's title, summary and
// picture, and the card goes to the opener (ChatLinkReceiver). Only the
// http(s) address found in the text is loaded, never the whole text.

#include "Core/Screens/BaseViewController.h"
#include "Foundation/QVRJsonModel.h"
#include "Profession/Public/PelmoURLModel.h"

#include <QVariant>

#include <QPointer>
#include <functional>
#include <memory>

class ChatLinkReceiver;
class PelmoURLFetchTool;
class QVRTextView;

class ChatLinkViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QObject *controller READ controllerObject WRITE setControllerObject)
    Q_PROPERTY(QString mid MEMBER mid)
    // A discussion's record (its "dId" is read), set by the discussion's chat.
    Q_PROPERTY(QVariant discussData READ discussDataValue WRITE setDiscussDataValue)
public:
    using Complete = std::function<void(bool ok, const PelmoURLModelPtr &link)>;
    // Loads an address and reads the page; the default is the preview tool.
    using Fetch = std::function<void(ChatLinkViewController *screen, const QString &address, Complete complete)>;

    explicit ChatLinkViewController(QWidget *parent = nullptr);
    ~ChatLinkViewController() override;

    // The first http(s) address in the text; null when there is none.
    static QString webAddressIn(const QString &text);
    // Height of the illustration by screen width; 0 keeps the layout's.
    static int linkImageHeightFor(int screenWidth);

    QObject *controllerObject() const { return m_controller; }
    void setControllerObject(QObject *controller) { m_controller = controller; }
    QVRJsonModelPtr discussData;
    QVariant discussDataValue() const { return QVariant::fromValue(discussData); }
    void setDiscussDataValue(const QVariant &value) { discussData = QVRJsonModel::modelFromValue(value); }
    QString mid;

    QVRTextView *textView() const { return m_textView; }
    PelmoURLFetchTool *fetchHandle() const { return m_fetchHandle; }
    void setFetch(Fetch fetch) { m_fetch = std::move(fetch); }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void sendAction();
    void tapAction();

private:
    void fetchDone(quint64 generation, bool ok, const PelmoURLModelPtr &link);

    QPointer<QObject> m_controller;
    QVRTextView *m_textView = nullptr;
    QWidget *m_linkImage = nullptr;
    PelmoURLFetchTool *m_fetchHandle = nullptr;
    Fetch m_fetch;
    quint64 m_generation = 0;
};
