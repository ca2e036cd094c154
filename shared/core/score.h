#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

namespace vexilo {

// The score of one run: it starts at zero with the program and only grows.
struct Score {
    std::int32_t askedCount = 0;
    std::int32_t rightCount = 0;
    std::int32_t wrongCount = 0;
    double percent = 0; // as of the last updatePercent

    void recordRight();
    void recordWrong();
    // An answer judged: recordRight() or recordWrong(), then updatePercent().
    void record(bool right);
    // Percent := rightCount / askedCount * 100; called after an answer was
    // recorded, so askedCount is at least 1.
    void updatePercent();
};

// A count as it is shown: plain decimal digits.
QString formatCount(std::int32_t count);

// A percentage as it is shown: four significant digits, an exact half
// rounded away from zero, trailing zeros dropped; fixed notation from 0.0001
// to 100 and scientific notation below ("5E-5"). separator is the decimal
// separator of the user's locale.
QString formatPercent(double percent, QStringView separator);

// Each trainer's verdict: its texts and its own pass rule.
struct VerdictRules {
    const char16_t* resultPrefix;
    const char16_t* passSuffix;
    const char16_t* practiseSuffix;
    bool (*passRule)(double percent);

    bool passed(double percent) const { return passRule(percent); }
    // The message for the percentage text on display and the number behind it.
    QString verdictText(const QString& shownPercent, double percent) const;
};

// findflag passes a percentage above 89, nameflag one of 90 or more.
extern const VerdictRules FindFlagVerdict;
extern const VerdictRules NameFlagVerdict;

} // namespace vexilo
