#pragma once

// The page behind WebView: asks the view's handler before every navigation.

#include <QWebEnginePage>
#include <functional>

class WebPage : public QWebEnginePage {
    Q_OBJECT
public:
    using Decider = std::function<bool(const QUrl &url, NavigationType type, bool isMainFrame)>;

    explicit WebPage(QWebEngineProfile *profile, QObject *parent = nullptr);
    void setDecider(Decider decider) { m_decider = std::move(decider); }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    Decider m_decider;
};
