#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <vector>

#include "base/UDataWriter.h"
#include "base/UFieldType.h"
#include "base/UNameValueList.h"
#include "base/UObject.h"
#include "formats/UDateDigitReader.h"
#include "formats/UFormatRegex.h"

class TDateElementFormat;
class TDateFormatDetector;
struct TDateFormatRow;
class TDateFormatTable;
class TDateLocaleTranslator;

// The date format parser of a destination table: keeps the catalogue of named date
// formats, prepares value texts for the database's own date conversion, and reads values
// into date-times with the patterns of the date format table.
//
// A parser is used by one conversion at a time; its caches and scratch fields belong to the
// instance.
class TDateFormatParser : public TObject {
public:
    // The user's locale gives the month names and a.m./p.m. designators.
    TDateFormatParser();
    explicit TDateFormatParser(const QLocale& locale);
    ~TDateFormatParser() override;

    // Hooks of kind-specific parsers (nothing here).
    virtual void PrepareExtra() {}
    virtual void HandleSpecialFormat() {}
    // Rewrites Value (the value being prepared, in ResolvedFormat) for the database.
    virtual void NormalizeValue() {}
    // The catalogue name of a format name (here the name itself).
    virtual QString ToCatalogueFormat(const QString& formatName) const;
    // The catalogue format of a value; DefaultFormat when it cannot be detected.
    virtual QString DetectCatalogueFormat(const QString& value);
    // The format text written into SQL for a column (here the setting itself).
    virtual QString ToSqlFormat(const QString& formatSetting,
                                TFieldType fieldType = ftDateTime) const;
    // Why a format setting cannot be used at all (empty: it can): here nothing.
    virtual QString FormatFault(const QString& formatSetting) const { return QString(); }

    // The catalogue name of "yyyy-mm-dd hh24:mi:ss".
    QString DefaultFormat() const;
    // Forgets which formats needed local month names or designators translated.
    void ClearCaches();
    // ClearCaches, then the detector's answer: a format name, "Excel Date", "Excel Time",
    // "Excel DateTime" or "Cannot Detect".
    QString DetectFormat(const QString& value);
    // The catalogue format suggested for a column of sample rows: the last usable value
    // decides; DefaultFormat when no value can be detected.
    QString DetectColumnFormat(const TSampleRows& rows, int column);
    // The format name of the last non-empty value of a column, "CANNOT DETECT" without one.
    QString DetectColumnRawFormat(const TSampleRows& rows, int column);
    // The value text to send to the database for the format the user set ("Auto Detect",
    // "Detect Per Record", a catalogue name or a format name).
    QString PrepareValue(const QString& value, const QString& formatSetting);
    // The same text as PrepareValue, for the row loop: where the kind reads a value of the
    // resolved format directly (PrepareDirect), the value itself or a text written into
    // holder, without the value being copied or a date-time made; otherwise PrepareValue's
    // text, in holder. Value(), FormatSetting() and ResolvedFormat() describe the last
    // PrepareValue: the direct path leaves them alone.
    QStringView PrepareValueView(QStringView value, const QString& formatSetting, QString& holder);
    // The date-time a value denotes in a format of the table (given by its format or
    // catalogue name; "Auto Detect" and "Detect Per Record" detect each value's format);
    // 1900-01-01 00:00:00 when the format's pattern does not match. The result is a wall-clock
    // date-time: it carries the UTC time spec only so that no daylight-saving rule can move it.
    QDateTime ParseDateTime(const QString& value, const QString& formatName);

    // "Auto Detect" followed by every catalogue name, in table order.
    const QStringList& Catalogue();
    // group pattern=kind name.
    const TNameValueList& GroupKinds() const { return FGroupKinds; }
    // format name=pattern, names compared without regard to letter case.
    const TNameValueList& FormatPatterns() const { return FFormatPatterns; }
    // catalogue name=format name, names compared without regard to letter case.
    const TNameValueList& CatalogueNames();
    const QStringList& MonthFormats() const { return FMonthFormats; }
    const QStringList& AmPmFormats() const { return FAmPmFormats; }
    const QString& FormatSetting() const { return FFormatSetting; }
    const QString& ResolvedFormat() const { return FResolvedFormat; }
    // The value last prepared, as it was sent on.
    const QString& Value() const { return FValue; }

    TDateFormatDetector& Detector() { return *FDetector; }
    const TDateLocaleTranslator& Translator() const { return *FTranslator; }

    // The date-time of a spreadsheet serial number (days since 1899-12-30, the fraction
    // being the time of day); raises "'%g' is not a valid date and time" out of range.
    static QDateTime ExcelSerialToDateTime(double serial);
    // The same as a date and the milliseconds of the day.
    static void SerialToParts(double serial, QDate& date, int& msOfDay);

protected:
    // Facts about one resolved format, worked out once per format rather than per value.
    struct TFormatInfo {
        QString Name;
        int Row = -1;            // table row, -1 for a text outside the table
        int ExcelKind = 0;       // 1 date, 2 time, 3 date-time
        bool HasAmPm = false;    // contains "AM"
        bool HasMonth = false;   // upper-cased, contains "MON"
        bool IsIsoDate = false;  // contains "ISODate"
        bool HasZone = false;    // a time-zone offset or GMT / UTC to drop
        // A format of the user's outside the table, read by its elements (made at its
        // first value).
        mutable const TDateElementFormat* Elements = nullptr;
    };
    TFormatInfo InfoOf(const QString& formatName) const;
    // Runs after the format is resolved and before spreadsheet numbers are converted: the
    // kind's check of the value (FValue) as a whole; nothing here.
    virtual void CheckValue() {}

    // A value read as a whole in its format (MatchWhole).
    struct TWholeValue {
        enum TResult { wvMatches, wvFails, wvUnknown } Result = wvUnknown;
        QStringView Text;  // the value without blanks and quotes around it
        int Row = -1;      // the table row that read it; -1 for a format of elements
        const TDateElementFormat* Elements = nullptr;
        TDateTimeParts Parts;  // what it denotes, where it matches
    };
    // Whether the whole value (blanks at both ends and one level of double, then single
    // quotes left out; collapsed doubled quotes go into buffer) is a date or time of the
    // format: every character read by the format, a month name that names a month, a
    // designator that is one, a date and a time of day that exist. A format of the table
    // (also one detected for the value) reads it by its pattern; "Auto Detect" and an empty
    // setting by the first row of the table its value matches; a format of the user's by
    // its elements. Unknown for spreadsheet numbers (their conversion reads them),
    // expressions ("ParamName") and formats whose elements cannot be read here.
    void MatchWhole(const TFormatInfo& info, QStringView value, QString& buffer,
                    TWholeValue& whole);
    // The same for a text prepared so, in a row of the table.
    bool RowReadsWhole(int row, QStringView text, TDateTimeParts& parts);
    // "'<value>' does not match the date format <setting>".
    QString NotInFormatMessage(QStringView value) const;
    // The direct path of PrepareValueView, for a non-empty value of a format resolved by
    // name (neither detected per record nor a spreadsheet number): true with out set to
    // what PrepareValue would give (the value itself, or a text written into holder); false
    // to leave the value to PrepareValue. Here NormalizeValue changes nothing.
    virtual bool PrepareDirect(const TFormatInfo& info, QStringView value, QString& holder,
                               QStringView& out);
    const TFormatInfo& Info() const { return *FInfo; }
    // Reads a spreadsheet serial number written with "." or the locale's separator.
    bool ReadSerial(QStringView text, double& serial, bool& hasFraction) const;
    void ConvertExcelValue();

    // The value being prepared and the format it is read in.
    QString FValue;
    QString FFormatSetting;
    QString FResolvedFormat;
    QStringList FMonthFormats;
    QStringList FAmPmFormats;
    QStringList FGroups;  // group patterns of the format last parsed
    std::unique_ptr<TDateFormatDetector> FDetector;
    std::unique_ptr<TDateLocaleTranslator> FTranslator;
    const TDateFormatTable& FTable;
    QChar FDecimalSeparator;
    TRegexMatch FMatch;

private:
    void EnsureCatalogue();
    void ResolveFormat(const QString& formatSetting);

    TNameValueList FGroupKinds{Qt::CaseSensitive};
    TNameValueList FFormatPatterns;
    TNameValueList FCatalogueNames;
    QStringList FCatalogue;
    bool FCatalogueBuilt = false;
    // What each format setting seen so far resolves to: a row has a few date columns,
    // each with its own setting, so every setting is worked out once, not per value.
    struct TSettingEntry {
        QString Setting;
        bool DetectPerRecord = false;  // "detect per record"
        TFormatInfo Info;              // PrepareValue's format
        bool ParseResolved = false;
        bool ParseDetect = false;  // ParseDateTime detects ("auto detect", "detect per record")
        TFormatInfo ParseInfo;     // ParseDateTime's format
    };
    TSettingEntry& EntryOf(const QString& setting);
    std::vector<TSettingEntry> FSettings;
    const TFormatInfo* FInfo = &FDetectedInfo;  // the format of the value being prepared
    TFormatInfo FDetectedInfo;                  // the format detected for the value, per record
    QString FParseBuffer1, FParseBuffer2;
    // The parts of the groups FMatch produced for a row: month names that name no month
    // read as January, and no date or time is checked, unless strict (then false for
    // either, for a designator that is none and for an hour above 12 beside one).
    bool ReadGroups(const TDateFormatRow& row, QStringView text, bool strict,
                    TDateTimeParts& parts, int& hour);
    // The digit reader of each table row, made at its row's first value (null where the
    // row is not read so), and the element formats read so far.
    std::vector<std::unique_ptr<TDateDigitReader>> FDigitReaders;
    std::vector<char> FDigitReadersMade;
    std::vector<std::unique_ptr<TDateElementFormat>> FElementFormats;
    QString FWholeBuffer;
};
