#include "progressfile.h"

#include "flagcatalogue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>
#include <limits>

namespace learnflag {

namespace {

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

// A count in the file: a whole number from 0 up, within an int.
bool readCount(const QJsonValue& value, int* count) {
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    if (number < 0 || number > std::numeric_limits<int>::max() || std::floor(number) != number)
        return false;
    *count = int(number);
    return true;
}

// An optional count: absent is 0.
bool readOptionalCount(const QJsonObject& object, const QString& key, int* count) {
    if (!object.contains(key)) {
        *count = 0;
        return true;
    }
    return readCount(object.value(key), count);
}

bool readDate(const QJsonValue& value, QDate* date) {
    if (!value.isString())
        return false;
    *date = QDate::fromString(value.toString(), Qt::ISODate);
    return date->isValid();
}

QJsonObject without(QJsonObject object, std::initializer_list<QString> keys) {
    for (const QString& key : keys)
        object.remove(key);
    return object;
}

ProgressReading damaged(const QString& problem) {
    return {ProgressStatus::Damaged, {}, problem};
}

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
        *problem = QStringLiteral("liczba odpowiedzi nie jest liczbą całkowitą");
        return false;
    }
    const QJsonValue confusions = object.value(ConfusionsKey);
    if (!confusions.isUndefined()) {
        if (!confusions.isObject()) {
            *problem = QStringLiteral("pomyłki flagi nie są obiektem");
            return false;
        }
        const QJsonObject taken = confusions.toObject();
        for (auto it = taken.begin(); it != taken.end(); ++it) {
            int count = 0;
            if (!readCount(it.value(), &count)) {
                *problem = QStringLiteral("liczba pomyłek nie jest liczbą całkowitą");
                return false;
            }
            flag->confusions.insert(it.key(), count);
        }
    }
    flag->unknownKeys = without(object, {BoxKey, DueKey, RightKey, WrongKey, ConfusionsKey});
    return true;
}

bool readSeries(const QJsonValue& value, SeriesRecord* record, QString* problem) {
    const QJsonObject object = value.toObject();
    if (!value.isObject() || !readDate(object.value(DateKey), &record->date) ||
        !readOptionalCount(object, AskedKey, &record->asked) ||
        !readOptionalCount(object, RightKey, &record->right)) {
        *problem = QStringLiteral("wpis serii nie ma daty lub liczby pytań");
        return false;
    }
    record->unknownKeys = without(object, {DateKey, AskedKey, RightKey});
    return true;
}

} // namespace

ProgressReading readProgress(const QByteArray& data) {
    // A byte order mark, as some editors of Windows put before UTF-8, is
    // let through.
    const QByteArray text = data.startsWith("\xEF\xBB\xBF") ? data.mid(3) : data;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        return damaged(QStringLiteral("to nie jest poprawny JSON (bajt %1: %2)")
                           .arg(error.offset)
                           .arg(error.errorString()));
    if (!document.isObject())
        return {ProgressStatus::Foreign, {}, QStringLiteral("to nie jest plik postępów")};
    const QJsonObject object = document.object();
    if (object.value(FormatKey).toString() != QLatin1String(ProgressFormat))
        return {ProgressStatus::Foreign, {}, QStringLiteral("to nie jest plik postępów")};
    const QJsonValue version = object.value(VersionKey);
    int number = 0;
    if (!readCount(version, &number) || number < 1)
        return damaged(QStringLiteral("wersja pliku nie jest liczbą całkowitą"));
    if (number > ProgressVersion)
        return {
            ProgressStatus::Newer,
            {},
            QStringLiteral("plik zapisała nowsza wersja programu (wersja pliku %1)").arg(number)};

    ProgressReading reading;
    Progress& progress = reading.progress;
    const QJsonValue learner = object.value(LearnerKey);
    if (!learner.isString() || learner.toString().trimmed().isEmpty())
        return damaged(QStringLiteral("brak imienia ucznia"));
    progress.learner = learner.toString();

    const QJsonValue flags = object.value(FlagsKey);
    if (!flags.isUndefined() && !flags.isObject())
        return damaged(QStringLiteral("flagi nie są obiektem"));
    const QJsonObject flagObject = flags.toObject();
    for (auto it = flagObject.begin(); it != flagObject.end(); ++it) {
        FlagProgress flag;
        QString problem;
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
        progress.series.append(record);
    }
    progress.unknownKeys =
        without(object, {FormatKey, VersionKey, LearnerKey, FlagsKey, SeriesKey});
    return reading;
}

namespace {

// QJsonObject keeps its keys sorted; the file puts ours first, in the
// order the format is documented in, and then the unknown ones. So it is
// written by hand, one level at a time, from QJsonDocument's compact
// output of each value.
QByteArray compact(const QJsonValue& value) {
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // A single value: wrapped in an array, unwrapped again.
    QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return text.mid(1, text.size() - 2);
}

QByteArray key(const QString& name) {
    return compact(QJsonValue(name)) + ": ";
}

// An object's members, ours first, on one line.
QByteArray members(const QList<QPair<QString, QJsonValue>>& ours, const QJsonObject& unknown) {
    QByteArrayList parts;
    for (const auto& [name, value] : ours)
        parts.append(key(name) + compact(value));
    for (auto it = unknown.begin(); it != unknown.end(); ++it)
        parts.append(key(it.key()) + compact(it.value()));
    return "{" + parts.join(", ") + "}";
}

QJsonObject confusionsObject(const QMap<QString, int>& confusions) {
    QJsonObject object;
    for (auto it = confusions.cbegin(); it != confusions.cend(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

} // namespace

QByteArray writeProgress(const Progress& progress) {
    QByteArray text = "{\n";
    text += "  " + key(FormatKey) + compact(QString::fromLatin1(ProgressFormat)) + ",\n";
    text += "  " + key(VersionKey) + compact(ProgressVersion) + ",\n";
    text += "  " + key(LearnerKey) + compact(progress.learner) + ",\n";

    // The flags in chart order, then any the program does not know.
    QStringList names;
    for (int k = 1; k <= vexilo::FlagCount; ++k) {
        if (progress.flags.contains(flagName(k)))
            names.append(flagName(k));
    }
    for (auto it = progress.flags.cbegin(); it != progress.flags.cend(); ++it) {
        if (placeOfFlag(it.key()) == 0)
            names.append(it.key());
    }
    text += "  " + key(FlagsKey) + "{";
    for (qsizetype i = 0; i < names.size(); ++i) {
        const FlagProgress& flag = progress.flags[names[i]];
        text += i == 0 ? "\n" : ",\n";
        text += "    " + key(names[i]) +
                members({{BoxKey, flag.box},
                         {DueKey, flag.due.toString(Qt::ISODate)},
                         {RightKey, flag.right},
                         {WrongKey, flag.wrong},
                         {ConfusionsKey, confusionsObject(flag.confusions)}},
                        flag.unknownKeys);
    }
    text += names.isEmpty() ? "},\n" : "\n  },\n";

    text += "  " + key(SeriesKey) + "[";
    for (qsizetype i = 0; i < progress.series.size(); ++i) {
        const SeriesRecord& record = progress.series[i];
        text += i == 0 ? "\n" : ",\n";
        text += "    " + members({{DateKey, record.date.toString(Qt::ISODate)},
                                  {AskedKey, record.asked},
                                  {RightKey, record.right}},
                                 record.unknownKeys);
    }
    text += progress.series.isEmpty() ? "]" : "\n  ]";

    for (auto it = progress.unknownKeys.begin(); it != progress.unknownKeys.end(); ++it)
        text += ",\n  " + key(it.key()) + compact(it.value());
    text += "\n}\n";
    return text;
}

} // namespace learnflag
