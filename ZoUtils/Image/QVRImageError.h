#pragma once

// The error a picture load reports: a domain, a code and a description.
// A null error (empty domain) means "no error".

#include <QString>

struct QVRImageError {
    QString domain;
    int code = 0;
    QString description;

    bool isNull() const { return domain.isEmpty(); }

    static QVRImageError make(const QString &domain, int code, const QString &description)
    {
        return QVRImageError{domain, code, description};
    }
};

// Errors of the URL loading layer (connection failures, refused statuses).
inline const QString QVRURLErrorDomain = QStringLiteral("NSURLErrorDomain");
// Errors of the image loader itself.
inline const QString QVRImageErrorDomain = QStringLiteral("QVRImageErrorDomain");
