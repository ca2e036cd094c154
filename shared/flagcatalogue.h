#pragma once

#include <QString>

#include <array>

namespace vexilo {

// One signal flag: its picture and the two names the trainers give it, with
// its number in each trainer's own order.
struct TFlagEntry {
    const char16_t* PicturePath;   // as the catalogue writes it: "c:\nato!\one.bmp"
    int FindIndex;                 // findflag's order: numerals, special flags, substitutes
    const char16_t* DisplayName;   // findflag's name, in capitals
    int NameIndex;                 // nameflag's order: numerals, substitutes, special flags
    const char16_t* ButtonCaption; // nameflag's answer button

    QString picturePath() const { return QString::fromUtf16(PicturePath); }
    QString displayName() const { return QString::fromUtf16(DisplayName); }
    QString buttonCaption() const { return QString::fromUtf16(ButtonCaption); }
};

inline constexpr int FlagCount = 32;

// The 32 flags in findflag's order.
extern const std::array<TFlagEntry, FlagCount> FlagCatalogue;

// k is 1..32; anything else is a programming error.
const TFlagEntry& EntryByFindIndex(int k);
const TFlagEntry& EntryByNameIndex(int k);

} // namespace vexilo
