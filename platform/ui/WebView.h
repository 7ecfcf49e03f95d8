#pragma once

// A web page view on Qt WebEngine: load an address, HTML or a local file,
// read the title and history, run scripts, and decide about every
// navigation before it starts.

#include <QUrl>
#include <QVariant>
#include <QWidget>
#include <functional>

class QWebEngineView;
class WebPage;

class WebView : public QWidget {
    Q_OBJECT
public:
    enum class NavigationType { LinkClicked, FormSubmitted, BackForward, Reload, Other };

    explicit WebView(QWidget *parent = nullptr);
    ~WebView() override;

    void loadUrl(const QUrl &url);
    void loadHtml(const QString &html, const QUrl &baseUrl = QUrl());
    // A local file; false when it is not a readable file.
    bool loadFile(const QString &path);
    QUrl url() const;
    QString title() const;
    bool isLoading() const { return m_loading; }
    bool canGoBack() const;
    bool canGoForward() const;
    void goBack();
    void goForward();
    void reload();
    void stopLoading();
    // The answer arrives on the main thread (an invalid value on failure).
    void evaluateJavaScript(const QString &script, std::function<void(const QVariant &)> callback = {});
    QString userAgent() const;
    void setUserAgent(const QString &userAgent);

    // Asked before every navigation of the main frame; false refuses it.
    void setShouldStartLoadHandler(std::function<bool(const QUrl &, NavigationType)> handler)
    {
        m_shouldStart = std::move(handler);
    }
    void setDidStartLoadHandler(std::function<void()> handler) { m_didStart = std::move(handler); }
    // ok is false when the load failed.
    void setDidFinishLoadHandler(std::function<void(bool ok)> handler) { m_didFinish = std::move(handler); }
    void setTitleChangedHandler(std::function<void(const QString &)> handler) { m_titleChanged = std::move(handler); }

    QWebEngineView *engineView() const { return m_view; }

private:
    QWebEngineView *m_view;
    WebPage *m_page;
    bool m_loading = false;
    std::function<bool(const QUrl &, NavigationType)> m_shouldStart;
    std::function<void()> m_didStart;
    std::function<void(bool)> m_didFinish;
    std::function<void(const QString &)> m_titleChanged;
};
