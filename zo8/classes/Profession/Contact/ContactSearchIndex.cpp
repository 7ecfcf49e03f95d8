#include "ContactSearchIndex.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr char16_t kSeparator = 0xFFFF;

inline char16_t foldChar(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

inline uint32_t bigram(char16_t a, char16_t b)
{
    return (uint32_t(a) << 16) | b;
}

template <class Map>
size_t postingBytes(const Map &map)
{
    size_t bytes = map.bucket_count() * sizeof(void *);
    for (const auto &[key, list] : map)
        bytes += sizeof(key) + sizeof(list) + 2 * sizeof(void *) + list.capacity() * sizeof(uint32_t);
    return bytes;
}

}  // namespace

std::u16string ContactSearchIndex::fold(QStringView text)
{
    std::u16string out;
    out.reserve(size_t(text.size()));
    for (QChar c : text)
        out.push_back(foldChar(c.unicode()));
    return out;
}

void ContactSearchIndex::upsert(const Row &row)
{
    remove(row.primaryKey);
    Slot slot;
    slot.row = row;
    slot.alive = true;
    for (const QString &column : row.columns) {
        if (column.isNull())
            continue;
        if (slot.hasValue)
            slot.folded.push_back(kSeparator);
        slot.hasValue = true;
        slot.folded += fold(column);
    }
    slot.row.columns.clear();
    const auto at = uint32_t(m_rows.size());
    m_rows.push_back(std::move(slot));
    m_byKey[row.primaryKey] = at;
    ++m_live;
    index(at);
}

void ContactSearchIndex::index(uint32_t at)
{
    const std::u16string &text = m_rows[at].folded;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == kSeparator)
            continue;
        auto &ones = m_unigrams[c];
        if (ones.empty() || ones.back() != at)
            ones.push_back(at);
        if (i + 1 < text.size() && text[i + 1] != kSeparator) {
            auto &twos = m_bigrams[bigram(c, text[i + 1])];
            if (twos.empty() || twos.back() != at)
                twos.push_back(at);
        }
    }
}

void ContactSearchIndex::remove(const QString &primaryKey)
{
    const auto it = m_byKey.find(primaryKey);
    if (it == m_byKey.end())
        return;
    m_rows[it.value()].alive = false;
    m_byKey.erase(it);
    --m_live;
    // Dead slots cost memory and scan time; rebuild once they are the most.
    if (m_rows.size() > 1024 && m_live * 2 < m_rows.size())
        compact();
}

void ContactSearchIndex::clear()
{
    m_rows.clear();
    m_byKey.clear();
    m_unigrams.clear();
    m_bigrams.clear();
    m_live = 0;
}

void ContactSearchIndex::compact()
{
    std::vector<Slot> rows;
    rows.reserve(m_live);
    for (Slot &slot : m_rows)
        if (slot.alive)
            rows.push_back(std::move(slot));
    clear();
    m_rows = std::move(rows);
    m_live = m_rows.size();
    for (uint32_t at = 0; at < m_rows.size(); ++at) {
        m_byKey[m_rows[at].row.primaryKey] = at;
        index(at);
    }
}

ContactSearchIndex::StatusMask ContactSearchIndex::maskOf(const QList<quint64> &statuses)
{
    StatusMask mask = 0;
    for (quint64 status : statuses)
        if (status < 64)
            mask |= StatusMask(1) << status;
    return mask;
}

std::vector<uint32_t> ContactSearchIndex::search(QStringView text, StatusMask excluded, size_t limit) const
{
    std::vector<uint32_t> out;
    const auto full = [&] { return limit && out.size() >= limit; };
    const std::u16string query = fold(text);
    if (query.find(kSeparator) != std::u16string::npos)
        return out;
    if (query.empty()) {
        for (uint32_t at = 0; at < m_rows.size() && !full(); ++at)
            if (m_rows[at].hasValue && accepts(m_rows[at], excluded))
                out.push_back(at);
        return out;
    }
    if (query.size() == 1) {
        const auto it = m_unigrams.find(query[0]);
        if (it == m_unigrams.end())
            return out;
        for (uint32_t at : it->second) {
            if (full())
                break;
            if (accepts(m_rows[at], excluded))
                out.push_back(at);
        }
        return out;
    }
    // Candidates: rows holding every pair of the query (rarest lists
    // first); longer queries are then checked whole.
    std::vector<const std::vector<uint32_t> *> lists;
    for (size_t i = 0; i + 1 < query.size(); ++i) {
        const auto it = m_bigrams.find(bigram(query[i], query[i + 1]));
        if (it == m_bigrams.end())
            return out;
        lists.push_back(&it->second);
    }
    std::sort(lists.begin(), lists.end(), [](const auto *a, const auto *b) { return a->size() < b->size(); });
    lists.erase(std::unique(lists.begin(), lists.end()), lists.end());
    const size_t narrowing = std::min<size_t>(lists.size(), 4);
    const std::u16string_view needle(query);
    for (uint32_t at : *lists.front()) {
        if (full())
            break;
        const Slot &slot = m_rows[at];
        if (!accepts(slot, excluded))
            continue;
        bool everyPair = true;
        for (size_t l = 1; l < narrowing && everyPair; ++l)
            everyPair = std::binary_search(lists[l]->begin(), lists[l]->end(), at);
        if (!everyPair)
            continue;
        if (query.size() == 2 || std::u16string_view(slot.folded).find(needle) != std::u16string_view::npos)
            out.push_back(at);
    }
    return out;
}

size_t ContactSearchIndex::memoryBytes() const
{
    size_t bytes = m_rows.capacity() * sizeof(Slot);
    for (const Slot &slot : m_rows) {
        bytes += slot.folded.capacity() * sizeof(char16_t);
        bytes += size_t(slot.row.primaryKey.capacity()) * 2;
    }
    bytes += size_t(m_byKey.capacity()) * (sizeof(QString) + sizeof(uint32_t) + 2);
    bytes += postingBytes(m_unigrams) + postingBytes(m_bigrams);
    return bytes;
}
