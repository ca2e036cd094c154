/*
 * Holds the signal flags in a single table and looks them up by either trainer's numbering. A find
 * index is a direct position in the table; a name index goes through a second array of pointers
 * into it, filled on first use. Both lookups take numbers from 1 and return references to the same
 * entries.
 */
#include "flagcatalogue.h"

#include <QtGlobal>

namespace vexilo {

// The row order matters: entryByFindIndex goes by position and does not read the find index, so
// row n must carry find index n. The name indices must use each of 1 to 32 exactly once, or
// byNameIndex would be left with a null slot. CODE, for example, is 11 in one order and 15 in the
// other.
const std::array<FlagEntry, FlagCount> FlagCatalogue = {{
    {u"c:\\nato!\\one.bmp", 1, u"1 (ONE)", 1, u"1 (ONE)"},
    {u"c:\\nato!\\two.bmp", 2, u"2 (TWO)", 2, u"2 (TWO)"},
    {u"c:\\nato!\\three.bmp", 3, u"3 (THREE)", 3, u"3 (THREE)"},
    {u"c:\\nato!\\four.bmp", 4, u"4 (FOUR)", 4, u"4 (FOUR)"},
    {u"c:\\nato!\\five.bmp", 5, u"5 (FIVE)", 5, u"5 (FIVE)"},
    {u"c:\\nato!\\six.bmp", 6, u"6 (SIX)", 6, u"6 (SIX)"},
    {u"c:\\nato!\\seven.bmp", 7, u"7 (SEVEN)", 7, u"7 (SEVEN)"},
    {u"c:\\nato!\\eight.bmp", 8, u"8 (EIGHT)", 8, u"8 (EIGHT)"},
    {u"c:\\nato!\\nine.bmp", 9, u"9 (NINE)", 9, u"9 (NINE)"},
    {u"c:\\nato!\\zero.bmp", 10, u"0 (ZERO)", 10, u"0 (ZERO)"},
    {u"c:\\nato!\\code.bmp", 11, u"CODE or ANSWER", 15, u"Code/Answer"},
    {u"c:\\nato!\\screen.bmp", 12, u"SCREEN", 16, u"Screen"},
    {u"c:\\nato!\\corpen.bmp", 13, u"CORPEN", 17, u"Corpen"},
    {u"c:\\nato!\\designation.bmp", 14, u"DESIGNATION", 18, u"Designation"},
    {u"c:\\nato!\\division.bmp", 15, u"DIVISION", 19, u"Division"},
    {u"c:\\nato!\\emergency.bmp", 16, u"EMERGENCY", 20, u"Emergency"},
    {u"c:\\nato!\\group.bmp", 17, u"GROUP / FLOTILLA", 21, u"Group/Flotilla"},
    {u"c:\\nato!\\formation.bmp", 18, u"FORMATION", 22, u"Formation"},
    {u"c:\\nato!\\interrogative.bmp", 19, u"INTERROGATIVE", 23, u"Interrogative"},
    {u"c:\\nato!\\negative.bmp", 20, u"NEGATIVE", 24, u"Negative"},
    {u"c:\\nato!\\preparative.bmp", 21, u"PREPARATIVE", 25, u"Preparative"},
    {u"c:\\nato!\\port.bmp", 22, u"PORT", 26, u"Port"},
    {u"c:\\nato!\\speed.bmp", 23, u"SPEED", 27, u"Speed"},
    {u"c:\\nato!\\squadron.bmp", 24, u"SQUADRON", 28, u"Squadron"},
    {u"c:\\nato!\\starboard.bmp", 25, u"STARBOARD", 29, u"Starboard"},
    {u"c:\\nato!\\station.bmp", 26, u"STATION", 30, u"Station"},
    {u"c:\\nato!\\subdivision.bmp", 27, u"SUBDIVISION", 31, u"Subdivision"},
    {u"c:\\nato!\\turn.bmp", 28, u"TURN", 32, u"Turn"},
    {u"c:\\nato!\\1zast.bmp", 29, u"1 ZASTĘPCZA", 11, u"1 ZASTĘPCZA"},
    {u"c:\\nato!\\2zast.bmp", 30, u"2 ZASTĘPCZA", 12, u"2 ZASTĘPCZA"},
    {u"c:\\nato!\\3zast.bmp", 31, u"3 ZASTĘPCZA", 13, u"3 ZASTĘPCZA"},
    {u"c:\\nato!\\4zast.bmp", 32, u"4 ZASTĘPCZA", 14, u"4 ZASTĘPCZA"},
}};

namespace {

// nameflag's order, built once from the table: the substitutes come right
// after the numerals.
const std::array<const FlagEntry*, FlagCount>& byNameIndex() {
    // The lambda runs once, on the first call; the pointers it stores stay valid because
    // FlagCatalogue lives until the program ends.
    static const auto table = [] {
        std::array<const FlagEntry*, FlagCount> t{};
        for (const FlagEntry& e : FlagCatalogue)
            t[e.nameIndex() - 1] = &e;
        return t;
    }();
    return table;
}

} // namespace

const FlagEntry& entryByFindIndex(int k) {
    // Q_ASSERT is compiled out of release builds, so callers must keep k in range themselves.
    Q_ASSERT(k >= 1 && k <= FlagCount);
    return FlagCatalogue[k - 1];
}

const FlagEntry& entryByNameIndex(int k) {
    Q_ASSERT(k >= 1 && k <= FlagCount);
    // k = 11 reads slot 10, which points to table row 29, 1 ZASTĘPCZA.
    return *byNameIndex()[k - 1];
}

} // namespace vexilo
