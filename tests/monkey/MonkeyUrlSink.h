#pragma once

// Links the client opens go nowhere during a run (no browser, dialler or
// file viewer is started); each is noted in the journal.

#include <QObject>

class QUrl;

class MonkeyUrlSink : public QObject {
    Q_OBJECT
public:
    explicit MonkeyUrlSink(QObject *parent = nullptr);
    ~MonkeyUrlSink() override;

public slots:
    void open(const QUrl &url);
};
