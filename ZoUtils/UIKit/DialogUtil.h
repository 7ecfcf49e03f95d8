#pragma once

// Short feedback on any screen: toasts, timed busy overlays, an
// image-and-text notice and a one-button alert. Call on the main thread
// with the view to cover. Overlays belong to the view they cover; the
// helper keeps no reference to them once a call returns.

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

class ProgressHUD;
class QNetworkAccessManager;
class QWidget;

class DialogUtil : public QObject {
    Q_OBJECT
public:
    static DialogUtil *sharedInstance();

    // A text-only box (margin 10, centred) hidden once it can be read: about
    // two seconds, longer for a long text.
    // A null text shows nothing; an empty text still shows an empty box.
    void showDlgTextOnly(QWidget *view, const QString &text);
    // The application image of that name with the text, hidden after 2.0 s.
    void showDlgWithImageWithLabel(QWidget *view, const QString &imageName, const QString &text);
    // Spinners that stay for a one-second task, whatever the caller does.
    void showDlgWithLabel(QWidget *view, const QString &text);
    void showDlgCommon(QWidget *view);
    void showDlgWithLabelWithDetail(QWidget *view, const QString &text, const QString &detail);
    // Covers the view's whole window.
    void showDlgOnWindow(QWidget *view, const QString &text);
    void showDlgWithGradient(QWidget *view);
    void showDlgWithColor(QWidget *view, const QColor &color);
    // The one-second task runs as a block; its completion removes the box.
    void showDlgUsingBlocks(QWidget *view, const QString &text);
    // Progress runs of about five seconds: pie, ring, horizontal bar.
    void showDlgWithLabelDeterminate(QWidget *view, const QString &text);
    void showDlgWithLabelAnnularDeterminate(QWidget *view, const QString &text);
    void showDlgWithLabelDeterminateHorizontalBar(QWidget *view);
    // Connecting, progress, cleaning up, completed: about eleven seconds.
    void showDldLabelMixed(QWidget *view);
    // A spinner while the address loads; it goes when the load ends
    // (success or failure). Only http and https addresses are loaded.
    void showDlgWitgURL(QWidget *view, const QString &address);
    // A system alert titled "提示" with one button that only closes it.
    static void showDlgAlert(const QString &message);

    // Bytes expected and received by the address overlay's load.
    qint64 expectedLength = 0;
    qint64 currentLength = 0;

    // Tasks run by the overlays on their background thread.
    static void myTask();
    static void myProgressTask(ProgressHUD *hud);
    static void myMixedTask(ProgressHUD *hud);

public slots:
    // Takes a hidden overlay off its view.
    void hudWasHidden(ProgressHUD *hud);

private:
    DialogUtil();
    ProgressHUD *makeHUD(QWidget *view);
    void runTimed(ProgressHUD *hud);

    QNetworkAccessManager *m_network = nullptr;
};
