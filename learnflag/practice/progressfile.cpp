/*
 * Turns a learner's progress into JSON and back, refusing a file it cannot take over whole.
 * readProgressFile() fetches the bytes and hands them to readProgress(), which lets Qt parse them,
 * runs StrictScan over the same bytes, then checks format, version and content in that order. Keys
 * it does not know are kept at each level by without() and put back by withUnknown() when
 * writeProgress() runs. Problems are worded in Polish and travel up with a status.
 */
#include "progressfile.h"

#include "flagcatalogue.h"
#include "wholefile.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSet>

#include <cmath>
#include <cstring>

namespace learnflag {

namespace {

// The reader, the writer and ownNames() share these keys. A new one must also join ownNames() and
// the list passed to without() at its level, or it would be kept as an unknown key too.
const QString FormatKey = QStringLiteral("format");
const QString VersionKey = QStringLiteral("version");
const QString LearnerKey = QStringLiteral("learner");
const QString FlagsKey = QStringLiteral("flags");
const QString SeriesKey = QStringLiteral("series");
const QString BoxKey = QStringLiteral("box");
const QString DueKey = QStringLiteral("due");
const QString RightKey = QStringLiteral("right");
const QString WrongKey = QStringLiteral("wrong");
const QString ConfusionsKey = QStringLiteral("confusions");
const QString DateKey = QStringLiteral("date");
const QString AskedKey = QStringLiteral("asked");

// The deepest nesting a file may have: a progress file has four levels, a
// teacher's keys a few more.
constexpr int MaxDepth = 64;

// Characters that do not show: format characters (the byte order mark,
// the zero-width ones, the marks of direction), variation selectors, the
// combining grapheme joiner and the Hangul fillers.
bool invisible(char32_t c) {
    // The Hangul fillers are letters and the variation selectors are marks by category, so the
    // test of category below would not catch them.
    if (c == 0x034f || c == 0x115f || c == 0x1160 || c == 0x3164 || c == 0xffa0 ||
        (c >= 0x180b && c <= 0x180f) || (c >= 0xfe00 && c <= 0xfe0f) ||
        (c >= 0xe0100 && c <= 0xe01ef))
        return true;
    return QChar::category(c) == QChar::Other_Format;
}

// Appends a code point. (QString::fromUcs4() would drop a byte order mark
// at the start of what it is given, here every single character.)
void append(QString& text, char32_t c) {
    // QString holds UTF-16, so a code point above U+FFFF takes two units: U+1F600 is stored as
    // D83D DE00.
    if (QChar::requiresSurrogates(c)) {
        text += QChar(QChar::highSurrogate(c));
        text += QChar(QChar::lowSurrogate(c));
    } else {
        text += QChar(char16_t(c));
    }
}

// Both ranges of control characters, with DEL (0x7f) at the start of the second.
bool control(char32_t c) {
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
}

// A key as a reader sees it: without the characters that do not show, in
// Unicode's composed form.
QString visibleForm(const QString& key) {
    QString visible;
    for (const char32_t c : key.toUcs4()) {
        // Dropped before composing, since an invisible character between a letter and its accent
        // would keep the two from joining. So "bo", U+200B, "x" gives "box", and "e" with U+0301
        // gives the single character U+00E9.
        if (!invisible(c))
            append(visible, c);
    }
    return visible.normalized(QString::NormalizationForm_C);
}

// The names learnflag gives a meaning to, at any level: its keys and the
// chart's names of the flags.
const QSet<QString>& ownNames() {
    // Built on the first call and shared after that. Visible forms are looked up in it, so the
    // names must themselves be visible and composed.
    static const QSet<QString> names = [] {
        QSet<QString> set{FormatKey, VersionKey, LearnerKey, FlagsKey,      SeriesKey, BoxKey,
                          DueKey,    RightKey,   WrongKey,   ConfusionsKey, DateKey,   AskedKey};
        for (int k = 1; k <= vexilo::FlagCount; ++k)
            set.insert(flagName(k));
        return set;
    }();
    return names;
}

// Goes through JSON text that Qt has parsed already, for what Qt lets
// through: a key twice in an object (Qt keeps the last), keys told apart
// only by characters that do not show or one that would read as one of
// learnflag's own, a key that begins with a byte order mark (which Qt
// drops from it), control characters and lone surrogates in strings. Qt
// decodes strings itself, so they are decoded here again, from the bytes.
class StrictScan {
public:
    // Keeps pointers into the text and no copy, so the byte array must outlive the scan.
    explicit StrictScan(const QByteArray& text)
        : m_at(text.constData())
        , m_end(text.constData() + text.size()) {}

    // Empty when the text passes; else what is wrong, in Polish.
    QString problem() {
        // One value and blanks around it, nothing else (a second byte order
        // mark, say, which Qt passes over).
        if (!value(0) || (blanks(), m_at != m_end))
            return m_problem.isEmpty() ? QStringLiteral("to nie jest poprawny JSON") : m_problem;
        return {};
    }

private:
    // Keeps the first problem reported and returns false, so a caller can stop with "return
    // fail(...)". A plain false without a problem ends up as the general message that this is no
    // correct JSON.
    bool fail(const QString& problem) {
        if (m_problem.isEmpty())
            m_problem = problem;
        return false;
    }

    void blanks() {
        while (m_at < m_end && (*m_at == ' ' || *m_at == '\t' || *m_at == '\n' || *m_at == '\r'))
            ++m_at;
    }

    // Skips blanks, then steps over c if it comes next. When it does not, the position stays at
    // the next character, so a failed take(',') can be followed by take('}').
    bool take(char c) {
        blanks();
        if (m_at < m_end && *m_at == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    bool value(int depth) {
        // The outermost object has depth 0, a flag's entry 2 and a count of confusions 4. The
        // limit also bounds the recursion through object() and array().
        if (depth > MaxDepth)
            return fail(QStringLiteral("zbyt głęboko zagnieżdżone wartości"));
        blanks();
        if (m_at >= m_end)
            return false;
        switch (*m_at) {
        case '{':
            return object(depth + 1);
        case '[':
            return array(depth + 1);
        case '"': {
            // The decoded text of a value is not kept; it is decoded for the checks string() makes
            // on the way.
            QString text;
            return string(&text);
        }
        default:
            return scalar();
        }
    }

    // A number, true, false or null: their characters only (Qt has read
    // them already).
    bool scalar() {
        for (const char* word : {"true", "false", "null"}) {
            const auto length = std::ptrdiff_t(std::strlen(word));
            if (m_end - m_at >= length && std::memcmp(m_at, word, std::size_t(length)) == 0) {
                m_at += length;
                return true;
            }
        }
        const char* start = m_at;
        // strchr() also finds the zero that ends its list, so a zero byte in the text has to be
        // ruled out separately.
        while (m_at < m_end && std::strchr("0123456789+-.eE", *m_at) != nullptr && *m_at != 0)
            ++m_at;
        // Taking no character at all is a failure, which is how a stray character is noticed.
        return m_at != start;
    }

    bool object(int depth) {
        ++m_at; // {
        // One set for each object: "right" may stand both in a flag's entry and in a series.
        QSet<QString> keys;
        if (take('}'))
            return true;
        // After a comma another key must follow, so {"a":1,} is refused.
        do {
            blanks();
            QString key;
            if (m_at >= m_end || *m_at != '"' || !string(&key))
                return false;
            const QString visible = visibleForm(key);
            // Compared by visible form, so "box" and a "box" with a zero-width space in it count
            // as the same key.
            if (keys.contains(visible))
                return fail(QStringLiteral("klucz „%1” występuje dwa razy").arg(visible));
            // A key that only looks like one of learnflag's would be kept as unknown while the
            // reader missed the real one. Other keys may hold such characters.
            if (visible != key && ownNames().contains(visible))
                return fail(QStringLiteral("klucz „%1” zawiera niewidoczne znaki").arg(visible));
            keys.insert(visible);
            if (!take(':') || !value(depth))
                return false;
        } while (take(','));
        return take('}');
    }

    bool array(int depth) {
        ++m_at; // [
        if (take(']'))
            return true;
        do {
            if (!value(depth))
                return false;
        } while (take(','));
        return take(']');
    }

    // Reads exactly four hex digits, so "00e9" gives 0xe9. After a failure the position may be
    // part of the way through, which does not matter as the scan ends there.
    bool hex4(char32_t* unit) {
        if (m_end - m_at < 4)
            return false;
        *unit = 0;
        for (int i = 0; i < 4; ++i, ++m_at) {
            const char c = *m_at;
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0)
                return false;
            *unit = *unit * 16 + char32_t(digit);
        }
        return true;
    }

    // One UTF-8 sequence; false for a malformed one.
    bool utf8(char32_t* c) {
        const auto lead = uchar(*m_at++);
        int more = 0;
        if (lead < 0x80) {
            *c = lead;
            return true;
        }
        // 0xc0 and 0xc1 could only start an overlong form, and leads above 0xf4 lie past U+10FFFF.
        // The lead's low bits start the value: C5 82 gives 5, then 5 * 64 + 2 = 0x142.
        if (lead >= 0xc2 && lead <= 0xdf) {
            more = 1;
            *c = lead & 0x1f;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            more = 2;
            *c = lead & 0x0f;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            more = 3;
            *c = lead & 0x07;
        } else {
            return false;
        }
        // The text ends before the sequence does.
        if (m_end - m_at < more)
            return false;
        for (int i = 0; i < more; ++i, ++m_at) {
            const auto next = uchar(*m_at);
            if ((next & 0xc0) != 0x80)
                return false;
            *c = (*c << 6) | (next & 0x3f);
        }
        // The least value that needs that many further bytes. E0 80 80 decodes to 0, below 0x800,
        // and is refused as overlong; ED A0 80 decodes to the surrogate 0xd800 and is refused as
        // well.
        static constexpr char32_t Least[] = {0, 0x80, 0x800, 0x10000};
        return *c >= Least[more] && *c <= 0x10ffff && !(*c >= 0xd800 && *c <= 0xdfff);
    }

    // Expects the position on the opening quote and leaves it after the closing one. Each turn
    // decodes one character, raw or escaped, into c, and the checks at the end of the loop then
    // apply to both kinds alike.
    bool string(QString* text) {
        ++m_at; // "
        while (m_at < m_end) {
            char32_t c = 0;
            if (*m_at == '"') {
                ++m_at;
                return true;
            }
            if (*m_at == '\\') {
                ++m_at;
                if (m_at >= m_end)
                    return false;
                const char escape = *m_at++;
                switch (escape) {
                case '"':
                case '\\':
                case '/':
                    c = char32_t(escape);
                    break;
                case 'b':
                case 'f':
                case 'n':
                case 'r':
                case 't':
                    c = 0x08; // any of them is a control character
                    break;
                case 'u': {
                    if (!hex4(&c))
                        return false;
                    // A low surrogate with no high one before it.
                    if (c >= 0xdc00 && c <= 0xdfff)
                        return fail(QStringLiteral("napis zawiera niepełny znak UTF-16"));
                    if (c >= 0xd800 && c <= 0xdbff) {
                        char32_t low = 0;
                        if (m_end - m_at < 2 || m_at[0] != '\\' || m_at[1] != 'u')
                            return fail(QStringLiteral("napis zawiera niepełny znak UTF-16"));
                        m_at += 2;
                        if (!hex4(&low) || low < 0xdc00 || low > 0xdfff)
                            return fail(QStringLiteral("napis zawiera niepełny znak UTF-16"));
                        // Joins the pair: D83D DE00 gives 0x10000 + (0x3d << 10) + 0x200 =
                        // 0x1f600.
                        c = 0x10000 + ((c - 0xd800) << 10) + (low - 0xdc00);
                    }
                    break;
                }
                default:
                    return false;
                }
            } else if (!utf8(&c)) {
                return fail(QStringLiteral("napis nie jest poprawnym tekstem UTF-8"));
            }
            if (control(c))
                return fail(QStringLiteral("napis zawiera znak sterujący"));
            // Qt drops a byte order mark at a string's start as it reads
            // it: the key or the text would change.
            if (c == 0xfeff && text->isEmpty())
                return fail(QStringLiteral("napis zaczyna się niewidocznym znakiem"));
            append(*text, c);
        }
        // The text ended before the closing quote.
        return false;
    }

    const char* m_at;
    const char* m_end;
    QString m_problem;
};

// A count in the file: a whole number from 0 to MaxCount.
bool readCount(const QJsonValue& value, int* count) {
    // A missing key gives an undefined value, which fails here, so readCount() alone makes a count
    // required.
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    // The range is tested before the conversion to int, which therefore cannot overflow. 2.0
    // passes as 2, while 2.5 and -1 are refused.
    if (!(number >= 0 && number <= MaxCount) || std::floor(number) != number)
        return false;
    *count = int(number);
    return true;
}

// An optional count: absent is 0.
bool readOptionalCount(const QJsonObject& object, const QString& key, int* count) {
    // A key that is there with null is not absent, and readCount() refuses it.
    if (!object.contains(key)) {
        *count = 0;
        return true;
    }
    return readCount(object.value(key), count);
}

// A day, exactly as written: YYYY-MM-DD, nothing before or after.
bool readDate(const QJsonValue& value, QDate* date) {
    if (!value.isString())
        return false;
    const QString text = value.toString();
    if (text.size() != 10)
        return false;
    for (int i = 0; i < 10; ++i) {
        const bool dash = i == 4 || i == 7;
        // Only ASCII digits pass, with dashes at positions 4 and 7.
        if (dash ? text[i] != u'-' : !(text[i] >= u'0' && text[i] <= u'9'))
            return false;
    }
    *date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    // The shape may be right and the day still not exist, as with 2023-02-30.
    return date->isValid();
}

// Takes the object by value, so the caller's own stays whole.
QJsonObject without(QJsonObject object, std::initializer_list<QString> keys) {
    for (const QString& key : keys)
        object.remove(key);
    return object;
}

// Carries an empty progress, so whatever was read before the problem does not reach the caller.
ProgressReading damaged(const QString& problem) {
    return {ProgressStatus::Damaged, {}, problem};
}

// On false, problem is set and flag may be partly filled, so the caller must discard it. The box
// and the due day are required; the counts and the confusions may be absent.
bool readFlag(const QJsonValue& value, FlagProgress* flag, QString* problem) {
    if (!value.isObject()) {
        *problem = QStringLiteral("wpis flagi nie jest obiektem");
        return false;
    }
    const QJsonObject object = value.toObject();
    int box = 0;
    if (!readCount(object.value(BoxKey), &box) || box < FirstBox || box > TopBox) {
        *problem = QStringLiteral("pudełko flagi nie jest liczbą od 1 do 5");
        return false;
    }
    flag->box = box;
    if (!readDate(object.value(DueKey), &flag->due)) {
        *problem = QStringLiteral("termin flagi nie jest datą");
        return false;
    }
    if (!readOptionalCount(object, RightKey, &flag->right) ||
        !readOptionalCount(object, WrongKey, &flag->wrong)) {
        *problem =
            QStringLiteral("liczba odpowiedzi nie jest liczbą całkowitą od 0 do %1").arg(MaxCount);
        return false;
    }
    const QJsonValue confusions = object.value(ConfusionsKey);
    // Absent means no confusions; null or a list is refused.
    if (!confusions.isUndefined()) {
        if (!confusions.isObject()) {
            *problem = QStringLiteral("pomyłki flagi nie są obiektem");
            return false;
        }
        const QJsonObject taken = confusions.toObject();
        for (auto it = taken.begin(); it != taken.end(); ++it) {
            int count = 0;
            if (!readCount(it.value(), &count)) {
                *problem = QStringLiteral("liczba pomyłek nie jest liczbą całkowitą od 0 do %1")
                               .arg(MaxCount);
                return false;
            }
            // Names are not checked against the chart here, so an unknown one is kept.
            flag->confusions.insert(it.key(), count);
        }
    }
    // Must list each key read above: one left out would be held twice, as a field and as unknown.
    flag->unknownKeys = without(object, {BoxKey, DueKey, RightKey, WrongKey, ConfusionsKey});
    return true;
}

bool readSeries(const QJsonValue& value, SeriesRecord* record, QString* problem) {
    // A value that is no object gives an empty one here, so the test below still has to ask
    // isObject().
    const QJsonObject object = value.toObject();
    if (!value.isObject() || !readDate(object.value(DateKey), &record->date) ||
        !readOptionalCount(object, AskedKey, &record->asked) ||
        !readOptionalCount(object, RightKey, &record->right)) {
        *problem = QStringLiteral("wpis serii nie ma daty lub liczby pytań");
        return false;
    }
    // Absent counts are 0 by now, so a series with 3 right answers and no number asked is refused
    // as well.
    if (record->right > record->asked) {
        *problem = QStringLiteral("seria ma więcej dobrych odpowiedzi niż pytań");
        return false;
    }
    record->unknownKeys = without(object, {DateKey, AskedKey, RightKey});
    return true;
}

} // namespace

ProgressReading readProgress(const QByteArray& data) {
    // A byte order mark, as some editors of Windows put before UTF-8, is
    // let through.
    if (data.size() > MaxProgressFileSize)
        return damaged(QStringLiteral("plik jest za duży"));
    // Just one mark is taken off; a second one is left for StrictScan to refuse. The byte offset
    // in the message below counts from after the mark.
    const QByteArray text = data.startsWith("\xEF\xBB\xBF") ? data.mid(3) : data;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        return damaged(QStringLiteral("to nie jest poprawny JSON (bajt %1: %2)")
                           .arg(error.offset)
                           .arg(error.errorString()));
    // Must follow Qt's parse, since StrictScan leaves the form of numbers to it. It must also
    // precede the reading of keys, because the parsed document no longer shows that a key stood
    // twice.
    const QString strict = StrictScan(text).problem();
    if (!strict.isEmpty())
        return damaged(strict);
    if (!document.isObject())
        return {ProgressStatus::Foreign, {}, QStringLiteral("to nie jest plik postępów")};
    const QJsonObject object = document.object();
    if (object.value(FormatKey).toString() != QLatin1String(ProgressFormat))
        return {ProgressStatus::Foreign, {}, QStringLiteral("to nie jest plik postępów")};
    const QJsonValue version = object.value(VersionKey);
    int number = 0;
    // Version 0, a fraction or a missing version makes the file damaged.
    if (!readCount(version, &number) || number < 1)
        return damaged(QStringLiteral("wersja pliku nie jest liczbą całkowitą"));
    // Decided before the content is looked at, so that a newer file whose entries have another
    // form is reported as newer and not as damaged.
    if (number > ProgressVersion)
        return {
            ProgressStatus::Newer,
            {},
            QStringLiteral("plik zapisała nowsza wersja programu (wersja pliku %1)").arg(number)};

    ProgressReading reading;
    Progress& progress = reading.progress;
    const QJsonValue learner = object.value(LearnerKey);
    // Trimmed for the test alone: a name of blanks is refused, and any other is kept exactly as
    // written.
    if (!learner.isString() || learner.toString().trimmed().isEmpty())
        return damaged(QStringLiteral("brak imienia ucznia"));
    progress.learner = learner.toString();

    const QJsonValue flags = object.value(FlagsKey);
    // A file without flags is accepted as one with none; the same holds for the series below.
    if (!flags.isUndefined() && !flags.isObject())
        return damaged(QStringLiteral("flagi nie są obiektem"));
    const QJsonObject flagObject = flags.toObject();
    for (auto it = flagObject.begin(); it != flagObject.end(); ++it) {
        FlagProgress flag;
        QString problem;
        // One bad entry refuses the whole file, and the message is led by the name of the flag at
        // fault.
        if (!readFlag(it.value(), &flag, &problem))
            return damaged(QStringLiteral("%1: %2").arg(it.key(), problem));
        progress.flags.insert(it.key(), flag);
    }

    const QJsonValue series = object.value(SeriesKey);
    if (!series.isUndefined() && !series.isArray())
        return damaged(QStringLiteral("serie nie są listą"));
    for (const QJsonValue& value : series.toArray()) {
        SeriesRecord record;
        QString problem;
        if (!readSeries(value, &record, &problem))
            return damaged(problem);
        // Kept in the file's order, which writeProgress() writes out again.
        progress.series.append(record);
    }
    progress.unknownKeys =
        without(object, {FormatKey, VersionKey, LearnerKey, FlagsKey, SeriesKey});
    return reading;
}

namespace {

// Starts from the unknown keys and inserts ours over them, so that ours win should a key be in
// both.
QJsonObject withUnknown(const QJsonObject& unknown,
                        std::initializer_list<std::pair<QString, QJsonValue>> ours) {
    QJsonObject object = unknown;
    for (const auto& [key, value] : ours)
        object.insert(key, value);
    return object;
}

QJsonObject confusionsObject(const QMap<QString, int>& confusions) {
    QJsonObject object;
    for (auto it = confusions.cbegin(); it != confusions.cend(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

} // namespace

// QJsonObject keeps its keys sorted, so the order in which they are listed here does not show in
// the file. Each level starts from its own unknown keys: the flag's entry, the series and the
// whole file.
QByteArray writeProgress(const Progress& progress) {
    QJsonObject flags;
    for (auto it = progress.flags.cbegin(); it != progress.flags.cend(); ++it) {
        const FlagProgress& flag = it.value();
        flags.insert(it.key(), withUnknown(flag.unknownKeys,
                                           {{BoxKey, flag.box},
                                            {DueKey, flag.due.toString(Qt::ISODate)},
                                            {RightKey, flag.right},
                                            {WrongKey, flag.wrong},
                                            {ConfusionsKey, confusionsObject(flag.confusions)}}));
    }
    QJsonArray series;
    for (const SeriesRecord& record : progress.series)
        series.append(withUnknown(record.unknownKeys, {{DateKey, record.date.toString(Qt::ISODate)},
                                                       {AskedKey, record.asked},
                                                       {RightKey, record.right}}));
    const QJsonObject object =
        withUnknown(progress.unknownKeys, {{FormatKey, QString::fromLatin1(ProgressFormat)},
                                           {VersionKey, ProgressVersion},
                                           {LearnerKey, progress.learner},
                                           {FlagsKey, flags},
                                           {SeriesKey, series}});
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

// Of the outcomes of reading the file, Read alone goes on to the content; the others return at
// once with the reason given and no digest.
ProgressFileReading readProgressFile(const QString& file, bool followLinks) {
    using Status = ProgressFileReading::Status;
    ProgressFileReading result;
    const vexilo::WholeFile read = vexilo::readWholeFile(
        file, MaxProgressFileSize, followLinks ? vexilo::Links::Follow : vexilo::Links::Refuse);
    result.problem = read.reason;
    switch (read.status) {
    case vexilo::WholeFile::Status::Read:
        break;
    case vexilo::WholeFile::Status::Missing:
        result.status = Status::Missing;
        return result;
    case vexilo::WholeFile::Status::NotRegular:
        result.status = Status::NotRegular;
        return result;
    // Reported as damaged, the status readProgress() gives for data above the same limit.
    case vexilo::WholeFile::Status::TooLarge:
        result.status = Status::Damaged;
        return result;
    case vexilo::WholeFile::Status::Failed:
        result.status = Status::Failed;
        return result;
    }
    // Taken over the bytes as read, byte order mark included, and before they are judged, so a
    // damaged, foreign or newer file has its digest too.
    result.digest = QCryptographicHash::hash(read.data, QCryptographicHash::Sha256);
    ProgressReading reading = readProgress(read.data);
    // From here on the problem is the one found in the content, and it replaces the reason from
    // the file reading.
    result.problem = reading.problem;
    switch (reading.status) {
    case ProgressStatus::Read:
        result.status = Status::Read;
        // The progress is handed over on success only; with any other status it stays empty.
        result.progress = std::move(reading.progress);
        break;
    case ProgressStatus::Damaged:
        result.status = Status::Damaged;
        break;
    case ProgressStatus::Foreign:
        result.status = Status::Foreign;
        break;
    case ProgressStatus::Newer:
        result.status = Status::Newer;
        break;
    }
    return result;
}

} // namespace learnflag
