#pragma once

// An in-memory index over the searchable columns of contact rows that
// answers exactly what `column LIKE '%text%'` over those columns answers in
// SQLite (ASCII letters match either case, every other character only
// itself), with "%", "_" and quotes taken literally.
//
// Rows are kept in insertion order; a replaced or removed row leaves a dead
// slot until the next compaction. Not thread-safe: the owner locks.

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class ContactSearchIndex {
public:
    struct Row {
        QString primaryKey;
        quint64 status = 0;
        // The searchable column values; a null text is a NULL column. Not
        // kept once the row is indexed.
        QStringList columns;
    };
    // Bit n set: rows with status n are left out (statuses 0 to 63).
    using StatusMask = quint64;

    // The primary keys of a search's rows. It shares the index's key store
    // (the index copies the store before changing it while an answer holds
    // it), so an answer of thousands of rows copies no key.
    class Keys {
    public:
        qsizetype size() const { return qsizetype(m_slots.size()); }
        bool isEmpty() const { return m_slots.empty(); }
        const QString &at(qsizetype i) const { return (*m_store)[m_slots[size_t(i)]]; }
        QStringList toList() const;

    private:
        friend class ContactSearchIndex;
        std::shared_ptr<const std::vector<QString>> m_store;
        std::vector<uint32_t> m_slots;
    };

    // Adds the row, replacing the row with the same primary key.
    void upsert(const Row &row);
    void remove(const QString &primaryKey);
    void clear();

    // Slots of the live rows whose status is not excluded and of which a
    // column contains the text, in insertion order; at most `limit` (0: no
    // limit). An empty text matches every row with a non-NULL column.
    std::vector<uint32_t> search(QStringView text, StatusMask excluded = 0, size_t limit = 0) const;
    // The same rows' primary keys.
    Keys searchKeys(QStringView text, StatusMask excluded = 0, size_t limit = 0) const;
    static StatusMask maskOf(const QList<quint64> &statuses);
    const Row &row(uint32_t slot) const { return m_rows[slot].row; }
    const QString &key(uint32_t slot) const { return (*m_keys)[slot]; }

    size_t size() const { return m_live; }
    // Bytes held by the rows, their folded texts and the posting lists.
    size_t memoryBytes() const;

private:
    struct Slot {
        Row row;
        // The columns folded and joined by U+FFFF, in m_text.
        uint32_t begin = 0;
        uint32_t length = 0;
        bool hasValue = false;
        bool alive = false;
    };

    static std::u16string fold(QStringView text);
    std::u16string_view folded(uint32_t at) const
    {
        return std::u16string_view(m_text).substr(m_rows[at].begin, m_rows[at].length);
    }
    void index(uint32_t slot);
    void compact();
    bool accepts(uint32_t at, StatusMask excluded) const
    {
        const uint8_t code = m_codes[at];
        return code != kDead && !(code < 64 && (excluded >> code) & 1);
    }
    static constexpr uint8_t kDead = 0xFF;
    // The key store to append to, copied first while an answer shares it.
    std::vector<QString> &ownKeys();

    std::vector<Slot> m_rows;
    // Every row's folded text, one after the other (candidates are checked
    // here without a pointer per row).
    std::u16string m_text;
    // Per slot: the status (64 for any above 63) or kDead; kept apart so
    // that walking a posting list touches one byte per row.
    std::vector<uint8_t> m_codes;
    // Per slot: the primary key; answers share it (see Keys).
    std::shared_ptr<std::vector<QString>> m_keys = std::make_shared<std::vector<QString>>();
    QHash<QString, uint32_t> m_byKey;
    std::unordered_map<char16_t, std::vector<uint32_t>> m_unigrams;
    std::unordered_map<uint32_t, std::vector<uint32_t>> m_bigrams;
    std::unordered_map<uint64_t, std::vector<uint32_t>> m_trigrams;
    size_t m_live = 0;
};
