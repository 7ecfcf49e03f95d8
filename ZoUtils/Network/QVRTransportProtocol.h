#pragma once

// The shape of every transfer object (upload, download and outbox records).
// Every member is optional: the defaults keep nothing. States: 0 waiting,
// 1 running, 2 failed, 3 done (final). An adopting class also offers the
// class operation `static void correctionLaunching()`.

#include <QtGlobal>

class QVRTransportProtocol {
public:
    virtual ~QVRTransportProtocol() = default;

    virtual qint64 transportId() const { return 0; }
    virtual void setTransportId(qint64 transportId) {}
    virtual qint64 totalSize() const { return 0; }
    virtual void setTotalSize(qint64 totalSize) {}
    virtual quint64 transportStatus() const { return 0; }
    virtual void setTransportStatus(quint64 transportStatus) {}
    virtual float transportProgress() const { return 0; }
    virtual void setTransportProgress(float transportProgress) {}
    // The setters that announce the change.
    virtual void setTransportStatusWithKVO(quint64 transportStatus) {}
    virtual void setTransportProgressWithKVO(float transportProgress) {}
};
