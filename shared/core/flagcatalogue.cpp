#include "flagcatalogue.h"

#include <QtGlobal>

#include <algorithm>

namespace vexilo {

namespace {

// The catalogue in the order whose groups are given, each group's flags in
// their catalogue order.
template <std::size_t N>
constexpr std::array<const FlagEntry*, FlagCount> inOrder(const std::array<FlagKind, N>& groups) {
    std::array<const FlagEntry*, FlagCount> order{};
    std::size_t k = 0;
    for (const FlagKind group : groups)
        for (const FlagEntry& e : FlagCatalogue)
            if (e.group() == group)
                order[k++] = &e;
    return order;
}

constexpr auto ByFindIndex = inOrder(FindOrder);
constexpr auto ByNameIndex = inOrder(NameOrder);

// The catalogue is written in findflag's order (its groups one after
// another as FindOrder has them), and each order names every group once, so
// that it holds every flag once. (Told from the groups, not by comparing
// the orders' addresses, which a sanitizing build does not compare while
// compiling.)
template <std::size_t N> constexpr bool namesEveryGroupOnce(const std::array<FlagKind, N>& order) {
    for (const FlagKind group : {FlagKind::Numeral, FlagKind::Substitute, FlagKind::Special}) {
        int times = 0;
        for (const FlagKind g : order)
            times += g == group;
        if (times != 1)
            return false;
    }
    return N == 3;
}
static_assert(namesEveryGroupOnce(FindOrder) && namesEveryGroupOnce(NameOrder));
static_assert([] {
    std::size_t g = 0;
    for (const FlagEntry& e : FlagCatalogue) {
        while (g < FindOrder.size() && FindOrder[g] != e.group())
            ++g;
        if (g == FindOrder.size())
            return false;
    }
    return true;
}());

// Their display names; a family of fewer than ten ends at the first empty
// name.
constexpr std::array<std::array<std::u16string_view, 10>, FlagFamilyCount> Families{{
    {u"PORT", u"STARBOARD"},
    {u"1 ZASTĘPCZA", u"2 ZASTĘPCZA", u"3 ZASTĘPCZA", u"4 ZASTĘPCZA"},
    {u"1 (ONE)", u"2 (TWO)", u"3 (THREE)", u"4 (FOUR)", u"5 (FIVE)", u"6 (SIX)", u"7 (SEVEN)",
     u"8 (EIGHT)", u"9 (NINE)", u"0 (ZERO)"},
    {u"DIVISION", u"SUBDIVISION", u"SQUADRON", u"GROUP / FLOTILLA"},
    {u"INTERROGATIVE", u"NEGATIVE", u"PREPARATIVE"},
    {u"CORPEN", u"TURN", u"SPEED"},
}};

int indexIn(const std::array<const FlagEntry*, FlagCount>& order, const FlagEntry* entry) {
    for (int k = 0; k < FlagCount; ++k)
        if (order[k] == entry)
            return k + 1;
    Q_UNREACHABLE();
}

} // namespace

int FlagEntry::findIndex() const {
    return int(this - FlagCatalogue.data()) + 1;
}

int FlagEntry::nameIndex() const {
    return indexIn(ByNameIndex, this);
}

const FlagEntry& entryByFindIndex(int k) {
    Q_ASSERT(k >= 1 && k <= FlagCount);
    return *ByFindIndex[k - 1];
}

const FlagEntry& entryByNameIndex(int k) {
    Q_ASSERT(k >= 1 && k <= FlagCount);
    return *ByNameIndex[k - 1];
}

std::array<std::u16string_view, 10> flagFamily(int family) {
    return Families.at(std::size_t(family));
}

QList<int> familyOf(int k) {
    const QString name = entryByNameIndex(k).displayName();
    for (const auto& family : Families) {
        const auto member = [&](std::u16string_view n) {
            return !n.empty() && QStringView(n.data(), qsizetype(n.size())) == name;
        };
        if (std::none_of(family.begin(), family.end(), member))
            continue;
        QList<int> others;
        for (int other = 1; other <= FlagCount; ++other) {
            if (other != k && std::any_of(family.begin(), family.end(), [&](std::u16string_view n) {
                    return !n.empty() && QStringView(n.data(), qsizetype(n.size())) ==
                                             entryByNameIndex(other).displayName();
                }))
                others.append(other);
        }
        return others;
    }
    return {};
}

} // namespace vexilo
