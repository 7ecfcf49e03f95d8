/*
 * Wraps a web engine view with a page and profile of its own and turns the page's questions and
 * signals into calls of optional handlers. A navigation passes from WebPage through the decider
 * set in the constructor; once it runs, the load signals keep the loading flag and report start
 * and finish. Loads and scripts answer later, through callbacks.
 */
#include "WebView.h"

#include "WebPage.h"

#include <QFileInfo>
#include <QPointer>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWebEngineView>

// Kinds without a case of their own, such as a typed address or a redirect, come out as Other.
static WebView::NavigationType navigationType(QWebEnginePage::NavigationType type)
{
    switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked: return WebView::NavigationType::LinkClicked;
    case QWebEnginePage::NavigationTypeFormSubmitted: return WebView::NavigationType::FormSubmitted;
    case QWebEnginePage::NavigationTypeBackForward: return WebView::NavigationType::BackForward;
    case QWebEnginePage::NavigationTypeReload: return WebView::NavigationType::Reload;
    default: return WebView::NavigationType::Other;
    }
}

WebView::WebView(QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_view = new QWebEngineView(this);
    // Each view keeps its own user agent: an off-the-record profile per view.
    auto *profile = new QWebEngineProfile(m_view);
    // Page and profile are both children of the engine view, and Qt deletes children in the order
    // they were added, profile first; hence the destructor deletes the page itself.
    m_page = new WebPage(profile, m_view);
    m_view->setPage(m_page);
    column->addWidget(m_view);
    m_page->setDecider([this](const QUrl &url, QWebEnginePage::NavigationType type, bool isMainFrame) {
        // Frames inside the page load without a question, and so does everything while no handler
        // is set.
        if (!isMainFrame || !m_shouldStart)
            return true;
        return m_shouldStart(url, navigationType(type));
    });
    connect(m_page, &QWebEnginePage::loadStarted, this, [this] {
        // Set before the handler runs, so isLoading() is already right inside it.
        m_loading = true;
        if (m_didStart)
            m_didStart();
    });
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        m_loading = false;
        if (m_didFinish)
            m_didFinish(ok);
    });
    connect(m_page, &QWebEnginePage::titleChanged, this, [this](const QString &title) {
        if (m_titleChanged)
            m_titleChanged(title);
    });
}

WebView::~WebView()
{
    // The page must go before its profile.
    m_view->setPage(nullptr);
    delete m_page;
}

void WebView::loadUrl(const QUrl &url) { m_page->load(url); }

void WebView::loadHtml(const QString &html, const QUrl &baseUrl)
{
    m_page->setHtml(html, baseUrl);
}

bool WebView::loadFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return false;
    // True means only that the load was asked for; its outcome goes to the finish handler.
    m_page->load(QUrl::fromLocalFile(info.absoluteFilePath()));
    return true;
}

QUrl WebView::url() const { return m_page->url(); }
QString WebView::title() const { return m_page->title(); }
bool WebView::canGoBack() const { return m_page->history()->canGoBack(); }
bool WebView::canGoForward() const { return m_page->history()->canGoForward(); }
void WebView::goBack() { m_page->triggerAction(QWebEnginePage::Back); }
void WebView::goForward() { m_page->triggerAction(QWebEnginePage::Forward); }
void WebView::reload() { m_page->triggerAction(QWebEnginePage::Reload); }
void WebView::stopLoading() { m_page->triggerAction(QWebEnginePage::Stop); }

void WebView::evaluateJavaScript(const QString &script, std::function<void(const QVariant &)> callback)
{
    if (!callback) {
        m_page->runJavaScript(script);
        return;
    }
    // An answer that comes once the view is gone is dropped, as the callback may refer to things
    // that went with it.
    QPointer<WebView> guard(this);
    m_page->runJavaScript(script, [guard, callback](const QVariant &result) {
        if (guard)
            callback(result);
    });
}

QString WebView::userAgent() const { return m_page->profile()->httpUserAgent(); }
void WebView::setUserAgent(const QString &userAgent) { m_page->profile()->setHttpUserAgent(userAgent); }
