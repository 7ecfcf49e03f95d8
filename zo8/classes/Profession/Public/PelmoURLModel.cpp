/*
 * Builds a key-to-text map of a link record from four of its fields, skipping the empty ones, so a
 * blank record gives an empty map.
 */
#include "PelmoURLModel.h"

QVR_MODEL_DEFINE(PelmoURLModel)

PelmoURLModel::PelmoURLModel() = default;
PelmoURLModel::~PelmoURLModel() = default;

QVariantMap PelmoURLModel::toLinkDictionary() const
{
    QVariantMap out;
    const std::pair<const char *, const QString *> fields[] = {
        {"title", &title}, {"content", &content}, {"image", &image}, {"url", &url}};
    for (const auto &[key, value] : fields) {
        if (!value->isEmpty())
            out.insert(QString::fromLatin1(key), *value);
    }
    return out;
}
