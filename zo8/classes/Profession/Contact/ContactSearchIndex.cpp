/*
 * Keeps contact rows in memory for substring search that ignores the case of ASCII letters. Rows
 * live in numbered slots, their folded text lies end to end in one buffer, and posting lists map
 * each one, two and three character piece to the slots holding it. Slots, status codes and keys
 * are parallel arrays, so a slot number must mean the same row in all three. Removal merely marks
 * a slot dead; searches filter such slots out until compact renumbers the rest. Answers hold slot
 * numbers together with the key store they belong to, so later changes do not disturb them.
 */
#include "ContactSearchIndex.h"

#include <algorithm>
#include <atomic>
#include <string_view>

namespace {

// Stands between the columns of a row so that no match can run from the end of one column into the
// next.
constexpr char16_t kSeparator = 0xFFFF;

// Folds A to Z only and maps one unit to one unit, so folded text keeps its length.
inline char16_t foldChar(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

inline uint32_t bigram(char16_t a, char16_t b)
{
    return (uint32_t(a) << 16) | b;
}

inline uint64_t trigram(char16_t a, char16_t b, char16_t c)
{
    // Packs three 16-bit units into one number without loss: "abc" gives 0x006100620063. Different
    // triples cannot share a key.
    return (uint64_t(a) << 32) | (uint64_t(b) << 16) | c;
}

template <class Map, class Key>
const std::vector<uint32_t> *postings(const Map &map, Key key)
{
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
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

// Replaces a row by removing the old slot and appending a new one; slots are not reused. The
// removal must come first, because it may compact the index and so change the text length and the
// next slot number taken below.
void ContactSearchIndex::upsert(const Row &row)
{
    remove(row.primaryKey);
    Slot slot;
    slot.row = row;
    slot.alive = true;
    slot.begin = uint32_t(m_text.size());
    for (const QString &column : row.columns) {
        if (column.isNull())
            continue;
        // Columns "Li", null and "138" become "li", separator, "138". Null columns leave no trace,
        // while an empty one still sets hasValue.
        if (slot.hasValue)
            m_text.push_back(kSeparator);
        slot.hasValue = true;
        m_text += fold(column);
    }
    slot.length = uint32_t(m_text.size() - slot.begin);
    // The text now lives in m_text, so the slot need not keep the original columns.
    slot.row.columns.clear();
    const auto at = uint32_t(m_rows.size());
    // Statuses from 64 up share the code 64, so the value fits in a byte; maskOf has no bit for
    // them either.
    m_codes.push_back(uint8_t(std::min<quint64>(row.status, 64)));
    ownKeys().push_back(row.primaryKey);
    m_rows.push_back(std::move(slot));
    m_byKey[row.primaryKey] = at;
    ++m_live;
    index(at);
}

void ContactSearchIndex::index(uint32_t at)
{
    const std::u16string_view text = folded(at);
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == kSeparator)
            continue;
        auto &ones = m_unigrams[c];
        // Slots are indexed in rising order, so comparing with the last element is enough to avoid
        // duplicates: "anna" enters its slot under 'a' once. It also keeps the lists ascending,
        // which search relies on.
        if (ones.empty() || ones.back() != at)
            ones.push_back(at);
        if (i + 1 < text.size() && text[i + 1] != kSeparator) {
            auto &twos = m_bigrams[bigram(c, text[i + 1])];
            if (twos.empty() || twos.back() != at)
                twos.push_back(at);
            if (i + 2 < text.size() && text[i + 2] != kSeparator) {
                auto &threes = m_trigrams[trigram(c, text[i + 1], text[i + 2])];
                if (threes.empty() || threes.back() != at)
                    threes.push_back(at);
            }
        }
    }
}

void ContactSearchIndex::remove(const QString &primaryKey)
{
    const auto it = m_byKey.find(primaryKey);
    if (it == m_byKey.end())
        return;
    // The posting lists are left alone, as taking the slot out of each would be costly. The dead
    // code in m_codes marks it for the searches.
    m_rows[it.value()].alive = false;
    m_codes[it.value()] = kDead;
    m_byKey.erase(it);
    --m_live;
    // Dead slots cost memory and scan time; rebuild once they are the most.
    if (m_rows.size() > 1024 && m_live * 2 < m_rows.size())
        compact();
}

void ContactSearchIndex::clear()
{
    m_rows.clear();
    m_text.clear();
    m_codes.clear();
    // Answers still holding the old store keep it.
    m_keys = std::make_shared<std::vector<QString>>();
    m_byKey.clear();
    m_unigrams.clear();
    m_bigrams.clear();
    m_trigrams.clear();
    m_live = 0;
}

// Copies the live rows into fresh storage and builds the posting lists anew, which changes slot
// numbers.
void ContactSearchIndex::compact()
{
    std::vector<Slot> rows;
    std::u16string text;
    rows.reserve(m_live);
    for (uint32_t at = 0; at < m_rows.size(); ++at) {
        if (!m_rows[at].alive)
            continue;
        // The view must be taken before the slot is moved out. It points into m_text, which stays
        // untouched until clear().
        const std::u16string_view kept = folded(at);
        Slot slot = std::move(m_rows[at]);
        slot.begin = uint32_t(text.size());
        text += kept;
        rows.push_back(std::move(slot));
    }
    clear();
    m_rows = std::move(rows);
    m_text = std::move(text);
    m_live = m_rows.size();
    for (uint32_t at = 0; at < m_rows.size(); ++at) {
        m_codes.push_back(uint8_t(std::min<quint64>(m_rows[at].row.status, 64)));
        // Written directly and not through ownKeys(), since clear() has just made a new store that
        // no answer shares.
        m_keys->push_back(m_rows[at].row.primaryKey);
        m_byKey[m_rows[at].row.primaryKey] = at;
        index(at);
    }
}

// Copy on write: while an answer shares the key store, the index moves to its own copy before
// writing.
std::vector<QString> &ContactSearchIndex::ownKeys()
{
    if (m_keys.use_count() > 1)
        m_keys = std::make_shared<std::vector<QString>>(*m_keys);
    // An answer let go on another thread may have been the last one: its
    // reads come before these writes.
    std::atomic_thread_fence(std::memory_order_acquire);
    return *m_keys;
}

QStringList ContactSearchIndex::Keys::toList() const
{
    QStringList out;
    out.reserve(size());
    for (uint32_t slot : m_slots)
        out.append((*m_store)[slot]);
    return out;
}

// The answer takes the slots and the store from the same state of the index; toList would read
// wrong keys if they came from different ones.
ContactSearchIndex::Keys ContactSearchIndex::searchKeys(QStringView text, StatusMask excluded, size_t limit) const
{
    Keys keys;
    keys.m_slots = search(text, excluded, limit);
    keys.m_store = m_keys;
    return keys;
}

ContactSearchIndex::StatusMask ContactSearchIndex::maskOf(const QList<quint64> &statuses)
{
    StatusMask mask = 0;
    for (quint64 status : statuses)
        if (status < 64)
            mask |= StatusMask(1) << status;
    return mask;
}

// Returns matching slots in rising order, that is, in order of insertion. A limit of 0 means no
// limit.
std::vector<uint32_t> ContactSearchIndex::search(QStringView text, StatusMask excluded, size_t limit) const
{
    std::vector<uint32_t> out;
    const std::u16string query = fold(text);
    if (query.find(kSeparator) != std::u16string::npos)
        return out;
    const auto take = [&](const std::vector<uint32_t> &list) {
        for (uint32_t at : list) {
            if (accepts(at, excluded)) {
                out.push_back(at);
                if (limit && out.size() >= limit)
                    break;
            }
        }
    };
    // An empty query matches each accepted row that has at least one non-null column.
    if (query.empty()) {
        for (uint32_t at = 0; at < m_rows.size() && !(limit && out.size() >= limit); ++at)
            if (m_rows[at].hasValue && accepts(at, excluded))
                out.push_back(at);
        return out;
    }
    // Texts of up to three characters are answered by their posting list.
    const std::vector<uint32_t> *exact = nullptr;
    if (query.size() == 1)
        exact = postings(m_unigrams, query[0]);
    else if (query.size() == 2)
        exact = postings(m_bigrams, bigram(query[0], query[1]));
    else if (query.size() == 3)
        exact = postings(m_trigrams, trigram(query[0], query[1], query[2]));
    if (query.size() <= 3) {
        if (exact)
            take(*exact);
        return out;
    }
    // Longer ones: rows holding the two rarest triples of the query, then
    // checked whole.
    const std::vector<uint32_t> *rarest = nullptr;
    const std::vector<uint32_t> *second = nullptr;
    for (size_t i = 0; i + 2 < query.size(); ++i) {
        const auto *list = postings(m_trigrams, trigram(query[i], query[i + 1], query[i + 2]));
        // A row containing the query contains all its triples, so one triple without a list means
        // no match at all.
        if (!list)
            return out;
        if (!rarest || list->size() < rarest->size()) {
            second = rarest;
            rarest = list;
        } else if (list != rarest && (!second || list->size() < second->size())) {
            second = list;
        }
    }
    const std::u16string_view needle(query);
    // Both lists ascend, so one forward walk of the second suffices.
    auto other = second ? second->begin() : std::vector<uint32_t>::const_iterator();
    for (uint32_t at : *rarest) {
        if (second) {
            while (other != second->end() && *other < at)
                ++other;
            // No later slot can be in both lists once the second has run out.
            if (other == second->end())
                break;
            if (*other != at)
                continue;
        }
        if (!accepts(at, excluded))
            continue;
        // Holding both triples does not prove a match: "abcd" is built from "abc" and "bcd", and a
        // row "abc bcd" has both without containing it.
        if (folded(at).find(needle) == std::u16string_view::npos)
            continue;
        out.push_back(at);
        if (limit && out.size() >= limit)
            break;
    }
    return out;
}

// An estimate built from capacities and assumed per-node costs. The key text is counted once, from
// the slots, because the QString copies elsewhere share it.
size_t ContactSearchIndex::memoryBytes() const
{
    size_t bytes = m_rows.capacity() * sizeof(Slot) + m_codes.capacity() + m_keys->capacity() * sizeof(QString);
    bytes += m_text.capacity() * sizeof(char16_t);
    for (const Slot &slot : m_rows)
        bytes += size_t(slot.row.primaryKey.capacity()) * 2;
    bytes += size_t(m_byKey.capacity()) * (sizeof(QString) + sizeof(uint32_t) + 2);
    bytes += postingBytes(m_unigrams) + postingBytes(m_bigrams) + postingBytes(m_trigrams);
    return bytes;
}
