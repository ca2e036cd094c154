#pragma once

#include <QString>

#include <array>

namespace vexilo {

// One signal flag: its picture and the two names the trainers give it, with
// its number in each trainer's own order.
class FlagEntry {
public:
    constexpr FlagEntry(const char16_t* picturePath, int findIndex, const char16_t* displayName,
                        int nameIndex, const char16_t* buttonCaption)
        : m_picturePath(picturePath)
        , m_findIndex(findIndex)
        , m_displayName(displayName)
        , m_nameIndex(nameIndex)
        , m_buttonCaption(buttonCaption) {}

    // The picture as the catalogue writes it: "c:\nato!\one.bmp".
    QString picturePath() const { return QString::fromUtf16(m_picturePath); }
    // findflag's order: numerals, special flags, substitutes.
    int findIndex() const { return m_findIndex; }
    // findflag's name, in capitals.
    QString displayName() const { return QString::fromUtf16(m_displayName); }
    // nameflag's order: numerals, substitutes, special flags.
    int nameIndex() const { return m_nameIndex; }
    // The caption of nameflag's answer button.
    QString buttonCaption() const { return QString::fromUtf16(m_buttonCaption); }

private:
    const char16_t* m_picturePath;
    int m_findIndex;
    const char16_t* m_displayName;
    int m_nameIndex;
    const char16_t* m_buttonCaption;
};

inline constexpr int FlagCount = 32;

// The folder that holds every picture, as the catalogue writes it.
inline constexpr char16_t CataloguePictureFolder[] = u"c:\\nato!";

// The 32 flags in findflag's order.
extern const std::array<FlagEntry, FlagCount> FlagCatalogue;

// k is 1..32; anything else is a programming error.
const FlagEntry& entryByFindIndex(int k);
const FlagEntry& entryByNameIndex(int k);

} // namespace vexilo
