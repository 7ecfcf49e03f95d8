#pragma once

// Initial letters of Chinese names: the generated initial table of the
// unified block (U+4E00 to U+9FA5) and the table of surname readings, for
// surnames whose common reading differs from their reading as a surname
// (曾 zeng, 单 shan, 万俟 moqi ...). Both tables are read-only and safe from
// any thread.

#include <QList>
#include <QString>

class ContactPinyin {
public:
    struct Surname {
        QString surname;  // one or two characters
        QString reading;  // lower-case pinyin
        QString initials; // lower-case initial of each character's reading
        int weight = 0;   // share of the population in thousandths
    };

    // The table's lower-case letter for a character of the block; '#' for
    // every other character (and for the few unit characters with no reading).
    static char16_t hanziPinyinInitial(char16_t c);

    // Every surname of the table, most frequent first.
    static const QList<Surname> &surnames();
    // The surname the name starts with (the longest one of the table), or
    // null.
    static const Surname *surnameOf(QStringView name);
    // The upper-case section letter of a name by its first character: the
    // surname reading when the name starts with a known surname, else the
    // initial table; '#' when neither gives a letter.
    static char16_t nameInitial(QStringView name);
};
