#pragma once

#include <QString>

#include <QList>

#include <array>
#include <string_view>

namespace vexilo {

// The groups the flags fall into. Each trainer asks about them in an order
// of its own (FindOrder, NameOrder); within a group both keep the
// catalogue's order.
enum class FlagKind { Numeral, Substitute, Special };

// One signal flag: its picture, its group and the two names the trainers
// give it, with its number in each trainer's own order (worked out from the
// catalogue below).
class FlagEntry {
public:
    constexpr FlagEntry(const char16_t* picturePath, FlagKind group, const char16_t* displayName,
                        const char16_t* buttonCaption)
        : m_picturePath(picturePath)
        , m_group(group)
        , m_displayName(displayName)
        , m_buttonCaption(buttonCaption) {}

    // The picture as the catalogue writes it: "c:\nato!\one.bmp".
    QString picturePath() const { return QString::fromUtf16(m_picturePath); }
    constexpr FlagKind group() const { return m_group; }
    // findflag's order: numerals, special flags, substitutes.
    int findIndex() const;
    // findflag's name, in capitals.
    QString displayName() const { return QString::fromUtf16(m_displayName); }
    // nameflag's order (and learnflag's chart): numerals, substitutes,
    // special flags.
    int nameIndex() const;
    // The caption of nameflag's answer button.
    QString buttonCaption() const { return QString::fromUtf16(m_buttonCaption); }

private:
    const char16_t* m_picturePath;
    FlagKind m_group;
    const char16_t* m_displayName;
    const char16_t* m_buttonCaption;
};

// Every flag, once: the groups in findflag's order, each group's flags in
// the one order both trainers keep.
inline constexpr std::array FlagCatalogue{
    FlagEntry{u"c:\\nato!\\one.bmp", FlagKind::Numeral, u"1 (ONE)", u"1 (ONE)"},
    FlagEntry{u"c:\\nato!\\two.bmp", FlagKind::Numeral, u"2 (TWO)", u"2 (TWO)"},
    FlagEntry{u"c:\\nato!\\three.bmp", FlagKind::Numeral, u"3 (THREE)", u"3 (THREE)"},
    FlagEntry{u"c:\\nato!\\four.bmp", FlagKind::Numeral, u"4 (FOUR)", u"4 (FOUR)"},
    FlagEntry{u"c:\\nato!\\five.bmp", FlagKind::Numeral, u"5 (FIVE)", u"5 (FIVE)"},
    FlagEntry{u"c:\\nato!\\six.bmp", FlagKind::Numeral, u"6 (SIX)", u"6 (SIX)"},
    FlagEntry{u"c:\\nato!\\seven.bmp", FlagKind::Numeral, u"7 (SEVEN)", u"7 (SEVEN)"},
    FlagEntry{u"c:\\nato!\\eight.bmp", FlagKind::Numeral, u"8 (EIGHT)", u"8 (EIGHT)"},
    FlagEntry{u"c:\\nato!\\nine.bmp", FlagKind::Numeral, u"9 (NINE)", u"9 (NINE)"},
    FlagEntry{u"c:\\nato!\\zero.bmp", FlagKind::Numeral, u"0 (ZERO)", u"0 (ZERO)"},
    FlagEntry{u"c:\\nato!\\code.bmp", FlagKind::Special, u"CODE or ANSWER", u"Code/Answer"},
    FlagEntry{u"c:\\nato!\\screen.bmp", FlagKind::Special, u"SCREEN", u"Screen"},
    FlagEntry{u"c:\\nato!\\corpen.bmp", FlagKind::Special, u"CORPEN", u"Corpen"},
    FlagEntry{u"c:\\nato!\\designation.bmp", FlagKind::Special, u"DESIGNATION", u"Designation"},
    FlagEntry{u"c:\\nato!\\division.bmp", FlagKind::Special, u"DIVISION", u"Division"},
    FlagEntry{u"c:\\nato!\\emergency.bmp", FlagKind::Special, u"EMERGENCY", u"Emergency"},
    FlagEntry{u"c:\\nato!\\group.bmp", FlagKind::Special, u"GROUP / FLOTILLA", u"Group/Flotilla"},
    FlagEntry{u"c:\\nato!\\formation.bmp", FlagKind::Special, u"FORMATION", u"Formation"},
    FlagEntry{u"c:\\nato!\\interrogative.bmp", FlagKind::Special, u"INTERROGATIVE",
              u"Interrogative"},
    FlagEntry{u"c:\\nato!\\negative.bmp", FlagKind::Special, u"NEGATIVE", u"Negative"},
    FlagEntry{u"c:\\nato!\\preparative.bmp", FlagKind::Special, u"PREPARATIVE", u"Preparative"},
    FlagEntry{u"c:\\nato!\\port.bmp", FlagKind::Special, u"PORT", u"Port"},
    FlagEntry{u"c:\\nato!\\speed.bmp", FlagKind::Special, u"SPEED", u"Speed"},
    FlagEntry{u"c:\\nato!\\squadron.bmp", FlagKind::Special, u"SQUADRON", u"Squadron"},
    FlagEntry{u"c:\\nato!\\starboard.bmp", FlagKind::Special, u"STARBOARD", u"Starboard"},
    FlagEntry{u"c:\\nato!\\station.bmp", FlagKind::Special, u"STATION", u"Station"},
    FlagEntry{u"c:\\nato!\\subdivision.bmp", FlagKind::Special, u"SUBDIVISION", u"Subdivision"},
    FlagEntry{u"c:\\nato!\\turn.bmp", FlagKind::Special, u"TURN", u"Turn"},
    FlagEntry{u"c:\\nato!\\1zast.bmp", FlagKind::Substitute, u"1 ZASTĘPCZA", u"1 ZASTĘPCZA"},
    FlagEntry{u"c:\\nato!\\2zast.bmp", FlagKind::Substitute, u"2 ZASTĘPCZA", u"2 ZASTĘPCZA"},
    FlagEntry{u"c:\\nato!\\3zast.bmp", FlagKind::Substitute, u"3 ZASTĘPCZA", u"3 ZASTĘPCZA"},
    FlagEntry{u"c:\\nato!\\4zast.bmp", FlagKind::Substitute, u"4 ZASTĘPCZA", u"4 ZASTĘPCZA"},
};

inline constexpr int FlagCount = int(FlagCatalogue.size());

// The order of the groups in each trainer.
inline constexpr std::array FindOrder{FlagKind::Numeral, FlagKind::Special, FlagKind::Substitute};
inline constexpr std::array NameOrder{FlagKind::Numeral, FlagKind::Substitute, FlagKind::Special};

// How many flags the group holds.
constexpr int flagsInGroup(FlagKind group) {
    int count = 0;
    for (const FlagEntry& e : FlagCatalogue)
        count += e.group() == group;
    return count;
}

// The first and the last number (1..FlagCount) of the group's flags in
// nameflag's order.
constexpr int firstNameIndex(FlagKind group) {
    int first = 1;
    for (const FlagKind g : NameOrder) {
        if (g == group)
            break;
        first += flagsInGroup(g);
    }
    return first;
}
constexpr int lastNameIndex(FlagKind group) {
    return firstNameIndex(group) + flagsInGroup(group) - 1;
}

// The folder that holds every picture, as the catalogue writes it.
inline constexpr char16_t CataloguePictureFolder[] = u"c:\\nato!";

// k is 1..FlagCount; anything else is a programming error.
const FlagEntry& entryByFindIndex(int k);
const FlagEntry& entryByNameIndex(int k);

// The families of flags alike in name or role, which learners mix up
// however unlike they look: each family by its flags' display names.
// A flag belongs to one family at most.
inline constexpr int FlagFamilyCount = 6;
std::array<std::u16string_view, 10> flagFamily(int family);
// The flags (numbers 1..FlagCount in nameflag's order) of the family that
// the flag k belongs to, k itself left out; empty when it belongs to none.
QList<int> familyOf(int k);

} // namespace vexilo
