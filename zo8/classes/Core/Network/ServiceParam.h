#pragma once

// One server request: its code, the member and company it is made for, the
// paging fields, the moment it was made, its pairs and its file parts.
//
// The pairs and file parts are read and changed only on the main thread: a
// call from another thread hands the work over and waits for it, so such a
// caller must not hold anything the main thread waits for.

#include "Core/Model/BaseData.h"
#include "Core/Network/PelmoFileParam.h"
#include "Network/QVRNetworkParamProtocol.h"

#include <QMap>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <mutex>

class ServiceParam : public BaseData, public QVRNetworkParamProtocol {
    Q_GADGET
    QVR_MODEL(ServiceParam)
public:
    using FileParams = QMap<QString, std::shared_ptr<PelmoFileParam>>;

    // The protocol version sent with every request.
    static constexpr const char *kVersion = "5.32";

    ServiceParam();
    ServiceParam(const ServiceParam &other);
    ServiceParam &operator=(const ServiceParam &other);
    ~ServiceParam() override;

    // mid = the hub's member id, except for the password login 202.
    explicit ServiceParam(qint64 itype);
    // mid = the hub's member id; mCoId only when the company id counts.
    ServiceParam(qint64 itype, const QString &coId);
    static std::shared_ptr<ServiceParam> param(qint64 itype);
    static std::shared_ptr<ServiceParam> param(qint64 itype, const QString &coId);
    // Rebuilds a request from what getParams() answered earlier.
    static std::shared_ptr<ServiceParam> initWithParams(const QVariantMap &params);

    // Files the pair; dropped when the key is empty (blank, "null",
    // "(null)") or the value is missing or the empty text.
    void put(const QString &key, const QVariant &value);
    void putFilePath(const QString &filePath, const QString &key);
    void putFilePath(const QString &filePath, const QString &fileName, const QString &fileMime,
                     const QString &key);
    // Completes the pairs with "itype", "version", "s" and the set field
    // pairs, keeps them, and answers them.
    QVariantMap getParams();

    QVariantMap params() const;
    FileParams fileParams() const;

    qint64 time() const;
    void setTime(qint64 time);
    bool globalUnique() const;
    void setGlobalUnique(bool unique);
    // Null when unset.
    QString mCoId() const;
    void setMCoId(const QString &coId);
    qint64 itype() const;
    void setItype(qint64 itype);
    // Invalid QVariants when unset.
    QVariant prevId() const;
    void setPrevId(const QVariant &value);
    QVariant nextId() const;
    void setNextId(const QVariant &value);
    QVariant size() const;
    void setSize(const QVariant &value);
    // The session key the request went out signed with and the member it
    // went for (never sent or stored; a copy starts without them). Any thread.
    QString signedKey() const;
    QString signedMid() const;
    void setSignedWith(const QString &key, const QString &mid);

    // "itype:%d  coId:%@" for log lines.
    QString description() const override;
    // Same request by the duplicate rule: fields that are set on both sides,
    // equal pairs and file parts, and made within a second of each other
    // unless both are globally unique.
    bool isEqual(const QVRJsonModel &other) const override;

private:
    void init();
    static bool companyCounts(const QString &coId);
    void putFilePart(const std::shared_ptr<PelmoFileParam> &part, const QString &key);

    mutable std::mutex m_lock;
    qint64 m_time = 0;
    QVariantMap m_params;
    FileParams m_fileParams;
    bool m_globalUnique = false;
    QString m_mCoId;
    qint64 m_itype = 0;
    QVariant m_prevId;
    QVariant m_nextId;
    QVariant m_size;
    QString m_signedKey;
    QString m_signedMid;
};
