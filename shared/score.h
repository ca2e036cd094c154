#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

namespace vexilo {

// The score of one run: it starts at zero with the program and only grows.
struct TScore {
    std::int32_t AskedCount = 0;
    std::int32_t RightCount = 0;
    std::int32_t WrongCount = 0;
    double Percent = 0; // as of the last UpdatePercent

    void RecordRight();
    void RecordWrong();
    // Percent := RightCount / AskedCount * 100; called after an answer was
    // recorded, so AskedCount is at least 1.
    void UpdatePercent();
};

// A count as it is shown: plain decimal digits.
QString FormatCount(std::int32_t count);

// A percentage as it is shown: four significant digits, an exact half
// rounded away from zero, trailing zeros dropped; fixed notation from 0.0001
// to 100 and scientific notation below ("5E-5"). separator is the decimal
// separator of the user's locale.
QString FormatPercent(double percent, QStringView separator);

// Each trainer's verdict: its texts and its own pass rule.
struct TVerdictRules {
    const char16_t* ResultPrefix;
    const char16_t* PassSuffix;
    const char16_t* PractiseSuffix;
    bool (*PassRule)(double percent);

    bool Passed(double percent) const { return PassRule(percent); }
    // The message for the percentage text on display and the number behind it.
    QString VerdictText(const QString& shownPercent, double percent) const;
};

// findflag passes a percentage above 89, nameflag one of 90 or more.
extern const TVerdictRules FindFlagVerdict;
extern const TVerdictRules NameFlagVerdict;

} // namespace vexilo
