#include "score.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <string>

namespace vexilo {

namespace {

constexpr std::int32_t MaxCount = std::numeric_limits<std::int32_t>::max();

} // namespace

// A run of two thousand million answers is out of reach; should one get
// there, the counts stop at the largest value rather than wrap round.
void Score::recordRight() {
    if (askedCount == MaxCount)
        return;
    ++askedCount;
    ++rightCount;
}

void Score::recordWrong() {
    if (askedCount == MaxCount)
        return;
    ++askedCount;
    ++wrongCount;
}

void Score::record(bool right) {
    if (right)
        recordRight();
    else
        recordWrong();
    updatePercent();
}

void Score::updatePercent() {
    percent = double(rightCount) / double(askedCount) * 100;
}

QString formatCount(std::int32_t count) {
    return QString::number(count);
}

QString formatPercent(double percent, QStringView separator) {
    constexpr int Precision = 4;
    if (percent == 0)
        return QStringLiteral("0");

    // Take the value to eighteen significant digits first, then round those
    // to four with a half going up. printf and to_chars would round an exact
    // half to even (1.5625 to 1.562), which is not how the score is shown.
    char buf[64];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, std::abs(percent), std::chars_format::scientific, 17);
    const std::string text(buf, res.ptr);
    const auto e = text.find('e');
    std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
    int exponent = std::atoi(text.c_str() + e + 1);

    const bool roundUp = digits[Precision] >= '5';
    digits.resize(Precision);
    if (roundUp) {
        int i = Precision - 1;
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        }
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    // Written with a point, which then becomes the locale's separator.
    std::string out = percent < 0 ? "-" : "";
    if (exponent < -4 || exponent >= Precision) {
        out += digits.substr(0, 1);
        if (digits.size() > 1)
            out += '.' + digits.substr(1);
        out += exponent < 0 ? "E-" : "E+";
        out += std::to_string(std::abs(exponent));
    } else if (exponent < 0) {
        out += "0." + std::string(-exponent - 1, '0') + digits;
    } else if (int(digits.size()) <= exponent + 1) {
        out += digits + std::string(exponent + 1 - digits.size(), '0');
    } else {
        out += digits.substr(0, exponent + 1) + '.' + digits.substr(exponent + 1);
    }
    return QString::fromLatin1(out).replace(QLatin1Char('.'), separator.toString());
}

QString VerdictRules::verdictText(const QString& shownPercent, double percent) const {
    return QString::fromUtf16(resultPrefix) + shownPercent +
           QString::fromUtf16(passed(percent) ? passSuffix : practiseSuffix);
}

const VerdictRules FindFlagVerdict = {
    u" Twój wynik: ",
    u" %   ZALICZONE!",
    u" %   POĆWICZ!",
    [](double percent) { return percent > 89; },
};

const VerdictRules NameFlagVerdict = {
    u" Twój wynik : ",
    u" % - zaliczone !!",
    u" % - poćwicz !!",
    [](double percent) { return percent >= 90; },
};

} // namespace vexilo
