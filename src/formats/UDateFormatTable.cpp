/*
 * Holds the fixed table of named date formats, each a regular expression whose capture groups read
 * one field of a date or time, along with the text helpers used on values before they are read.
 * Instance holds the single table. Its constructor takes the rows in RowTexts order, compiles each
 * pattern and splits it into group texts with GroupTextsOf, then checks that count against the
 * compiled capture count. PlanGroups then gives every group a kind through KindOfGroup and a role
 * through RoleOf, refined by the row's name and neighbouring groups. Each row also keeps the
 * characters any match must contain. IndexOfName finds a row by name regardless of letter case;
 * DateText trims blanks and strips enclosing quotes.
 */
#include "formats/UDateFormatTable.h"

#include "base/UException.h"

namespace {
// One row of the table as written: a format name and its pattern. Each pattern is anchored at both
// ends, and each field is one parenthesised group with no group nested inside it. A group gets a
// kind only when its text is exactly one of GroupKindTexts; otherwise its kind is None and only
// PlanGroups can give it a role.
struct TRowText {
    // The name the row is known by; it is lower-cased for the index, so lookups ignore letter
    // case.
    const char16_t* Name;
    // The regular expression matched against a whole value. GroupTextsOf and RequiredCharsOf read
    // it character by character as text, so their results depend on how it is spelled, not only on
    // what it matches.
    const char16_t* Pattern;
};

// The detection order settles ambiguities: 01/02/2014 is read month first (row 3) before
// day first (row 5) is tried, 20140102 is "yyyymmdd" before "yyyymmddhh24miss".
const TRowText
    RowTexts[] =
        {
            /*  1 */
            {u"dd/mon/yyyy:hh24:mi:ss TZR",
             uR"re(^([1|2][0-9]|3[0-1]|0?[0-9])/([^\d\s\-\\]*)/(\d{4}):(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])\s+[+|-]?(2[0-4]|1[0-9]|0?[0-9]):?([0-5]?[0-9])?$)re"},
            /*  2 */
            {u"mon dd yyyy hh:miAM",
             uR"re(^([^\d\s\-\\]*)\s+([1|2][0-9]|3[0-1]|0?[0-9])\s+(\d{4})\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9])([^\d\s]*)$)re"},
            /*  3 */
            {u"mm/dd/yyyy", uR"re(^(1[0-2]|0?[0-9])/([1|2][0-9]|3[0-1]|0?[0-9])/(\d{4})$)re"},
            /*  4 */
            {u"yyyy.mm.dd", uR"re(^(\d{4})\.(1[0-2]|0?[0-9])\.([1|2][0-9]|3[0-1]|0?[0-9])$)re"},
            /*  5 */
            {u"dd/mm/yyyy", uR"re(^([1|2][0-9]|3[0-1]|0?[0-9])/(1[0-2]|0?[0-9])/(\d{4})$)re"},
            /*  6 */
            {u"dd.mm.yyyy", uR"re(^([1|2][0-9]|3[0-1]|0?[0-9])\.(1[0-2]|0?[0-9])\.(\d{4})$)re"},
            /*  7 */
            {u"dd-mm-yyyy", uR"re(^([1|2][0-9]|3[0-1]|0?[0-9])-(1[0-2]|0?[0-9])-(\d{4})$)re"},
            /*  8 */
            {u"dd mon yyyy", uR"re(^([1|2][0-9]|3[0-1]|0?[0-9])\s+([^\d\s\-\\]*)\s+(\d{4})$)re"},
            /*  9 */
            {u"mon dd, yyyy", uR"re(^([^\d\s\-\\]*)\s+([1|2][0-9]|3[0-1]|0?[0-9]),\s+(\d{4})$)re"},
            /* 10 */
            {u"hh24:mi:ss", uR"re(^(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])$)re"},
            /* 11 */
            {u"mon dd yyyy hh:mi:ss:fffAM",
             uR"re(^([^\d\s\-\\]*)\s+([1|2][0-9]|3[0-1]|0?[0-9])\s+(\d{4})\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9]):(\d{3})([^\d\s]*)$)re"},
            /* 12 */
            {u"mm-dd-yyyy", uR"re(^(1[0-2]|0?[0-9])-([1|2][0-9]|3[0-1]|0?[0-9])-(\d{4})$)re"},
            /* 13 */
            {u"yyyy/mm/dd", uR"re(^(\d{4})/(1[0-2]|0?[0-9])/([1|2][0-9]|3[0-1]|0?[0-9])$)re"},
            /* 14 */
            {u"yyyymmdd", uR"re(^(19|20)(\d{2})(1[0-2]|0[0-9])([1|2][0-9]|3[0-1]|0[0-9])$)re"},
            /* 15 */
            {u"yyyymmddhh24miss",
             uR"re(^(\d{4})(1[0-2]|0[0-9])([1|2][0-9]|3[0-1]|0[0-9])(2[0-4]|1[0-9]|0?[0-9])([0-5]?[0-9])(0?[0-9]|[1-5][0-9])$)re"},
            /* 16 */
            {u"dd mon yyyy hh24:mi:ss:fff",
             uR"re(^([1|2][0-9]|3[0-1]|0?[0-9])\s+([^\d\s\-\\]*)\s+(\d{4})\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9]):(\d{3})$)re"},
            /* 17 */
            {u"hh24:mi:ss:fff",
             uR"re(^(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9]):(\d{3})$)re"},
            /* 18 */
            {u"hh24:mi:ss AM",
             uR"re(^(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])\s+([^\d\s]*)$)re"},
            /* 19 */
            {u"yyyy-mm-dd hh24:mi:ss",
             uR"re(^(\d{4})-(1[0-2]|0?[0-9])-([1|2][0-9]|3[0-1]|0?[0-9])\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])$)re"},
            /* 20 */
            {u"yyyy-mm-dd hh24:mi",
             uR"re(^(\d{4})-(1[0-2]|0?[0-9])-([1|2][0-9]|3[0-1]|0?[0-9])\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9])$)re"},
            /* 21 */
            {u"yyyymmdd hh24:mi:ss",
             uR"re(^(\d{4})(1[0-2]|0[0-9])([1|2][0-9]|3[0-1]|0[0-9])\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])$)re"},
            /* 22 */
            {u"yyyy-mm-dd hh24:mi:ss.f",
             uR"re(^(\d{4})-(1[0-2]|0?[0-9])-([1|2][0-9]|3[0-1]|0?[0-9])\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])\.(\d)$)re"},
            /* 23 */
            {u"yyyy-mm-dd hh24:mi:ss.ff",
             uR"re(^(\d{4})-(1[0-2]|0?[0-9])-([1|2][0-9]|3[0-1]|0?[0-9])\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])\.(\d{2})$)re"},
            /* 24 */
            {u"yyyy-mm-dd hh24:mi:ss.fff",
             uR"re(^(\d{4})-(1[0-2]|0?[0-9])-([1|2][0-9]|3[0-1]|0?[0-9])\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])\.(\d{3})$)re"},
            /* 25 */
            {u"yyyy-mm-ddThh24:mi:ss.fff",
             uR"re(^(\d{4})-(1[0-2]|0?[0-9])-([1|2][0-9]|3[0-1]|0?[0-9])T(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])\.(\d{3})$)re"},
            /* 26 */
            {u"yyyy.mm.dd hh24:mi:ss.fff",
             uR"re(^(\d{4}).(1[0-2]|0?[0-9]).([1|2][0-9]|3[0-1]|0?[0-9])\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])\.(\d{3})$)re"},
            /* 27 */
            {u"yyyy mm dd hh24:mi:ss",
             uR"re(^(\d{4})\s+(1[0-2]|0?[0-9])\s+([1|2][0-9]|3[0-1]|0?[0-9])\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])$)re"},
            /* 28 */
            {u"mm/dd/yy", uR"re(^(1[0-2]|0?[0-9])/([1|2][0-9]|3[0-1]|0?[0-9])/(\d{2})$)re"},
            /* 29 */
            {u"yy.mm.dd", uR"re(^(\d{2})\.(1[0-2]|0?[0-9])\.([1|2][0-9]|3[0-1]|0?[0-9])$)re"},
            /* 30 */
            {u"dd/mm/yy", uR"re(^([1|2][0-9]|3[0-1]|0?[0-9])/(1[0-2]|0?[0-9])/(\d{2})$)re"},
            /* 31 */
            {u"dd.mm.yy", uR"re(^([1|2][0-9]|3[0-1]|0?[0-9])\.(1[0-2]|0?[0-9])\.(\d{2})$)re"},
            /* 32 */
            {u"dd-mm-yy", uR"re(^([1|2][0-9]|3[0-1]|0?[0-9])-(1[0-2]|0?[0-9])-(\d{2})$)re"},
            /* 33 */
            {u"dd mon yy", uR"re(^([1|2][0-9]|3[0-1]|0?[0-9])\s+([^\d\s\-\\]*)\s+(\d{2})$)re"},
            /* 34 */
            {u"mon dd, yy", uR"re(^([^\d\s\-\\]*)\s+([1|2][0-9]|3[0-1]|0?[0-9]),\s+(\d{2})$)re"},
            /* 35 */
            {u"mm-dd-yy", uR"re(^(1[0-2]|0?[0-9])-([1|2][0-9]|3[0-1]|0?[0-9])-(\d{2})$)re"},
            /* 36 */
            {u"yy/mm/dd", uR"re(^(\d{2})/(1[0-2]|0?[0-9])/([1|2][0-9]|3[0-1]|0?[0-9])$)re"},
            /* 37 */ {u"yymmdd", uR"re(^(\d{2})(1[0-2]|0[0-9])([1|2][0-9]|3[0-1]|0[0-9])$)re"},
            /* 38 */ {u"yyyymm", uR"re(^(\d{4})(1[0-2]|0[0-9])$)re"},
            /* 39 */ {u"yyyy-mm", uR"re(^(\d{4})-(1[0-2]|0[0-9])$)re"},
            /* 40 */
            {u"mm/dd/yy hh:mi:ss AM",
             uR"re(^(1[0-2]|0?[0-9])/([1|2][0-9]|3[0-1]|0?[0-9])/(\d{2})\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])\s+([^\d\s]*)$)re"},
            /* 41 */
            {u"yyyy-mm-dd", uR"re(^(\d{4})-(1[0-2]|0?[0-9])-([1|2][0-9]|3[0-1]|0?[0-9])$)re"},
            /* 42 */
            {u"dd/mm/yyyy hh24:mi:ss",
             uR"re(^([1|2][0-9]|3[0-1]|0?[0-9])/(1[0-2]|0?[0-9])/(\d{4})\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])$)re"},
            /* 43 */
            {u"mm.dd.yyyy hh24.mi.ss",
             uR"re(^(1[0-2]|0?[0-9])\.([1|2][0-9]|3[0-1]|0?[0-9])\.(\d{4})\s+(2[0-4]|1[0-9]|0?[0-9])\.([0-5]?[0-9])\.(0?[0-9]|[1-5][0-9])$)re"},
            /* 44 */
            {u"yyyy/mm/dd hh24:mi",
             uR"re(^(\d{4})/(1[0-2]|0?[0-9])/([1|2][0-9]|3[0-1]|0?[0-9])\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9])$)re"},
            /* 45 */
            {u"dd/mm/yyyy hh24:mi",
             uR"re(^([1|2][0-9]|3[0-1]|0?[0-9])/(1[0-2]|0?[0-9])/(\d{4})\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9])$)re"},
            /* 46 */ {u"dd-mon-yy", uR"re(^([1|2][0-9]|3[0-1]|0?[0-9])-([^\d\s\-\\]*)-(\d{2})$)re"},
            /* 47 */
            {u"yyyy/mm/dd AM hh:mi:ss",
             uR"re(^(\d{4})/(1[0-2]|0?[0-9])/([1|2][0-9]|3[0-1]|0?[0-9])\s+([^\d\s]*)\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])$)re"},
            /* 48 */
            {u"yyyy-mm-dd AM hh:mi:ss",
             uR"re(^(\d{4})-(1[0-2]|0?[0-9])-([1|2][0-9]|3[0-1]|0?[0-9])\s+([^\d\s]*)\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])$)re"},
            /* 49 */
            {u"yyyy-mm-dd-hh24.mi.ss.ffffff",
             uR"re(^(\d{4})-(1[0-2]|0?[0-9])-([1|2][0-9]|3[0-1]|0?[0-9])-(2[0-4]|1[0-9]|0?[0-9])\.([0-5]?[0-9])\.(0?[0-9]|[1-5][0-9])\.(\d{6})$)re"},
            /* 50 */
            {u"yyyy-mm-dd hh24:mi:ss.ffffff",
             uR"re(^(\d{4})-(1[0-2]|0?[0-9])-([1|2][0-9]|3[0-1]|0?[0-9])\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])\.(\d{6})$)re"},
            /* 51 */
            {u"yyyy-mm-dd hh24:mi:ss.fffffff",
             uR"re(^(\d{4})-(1[0-2]|0?[0-9])-([1|2][0-9]|3[0-1]|0?[0-9])\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])\.(\d{7})$)re"},
            /* 52 */
            {u"yyyy-mm-dd hh24:mi:ss.fffffffff",
             uR"re(^(\d{4})-(1[0-2]|0?[0-9])-([1|2][0-9]|3[0-1]|0?[0-9])\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])\.(\d{9})$)re"},
            /* 53 */
            {u"yyyy-mm-dd hh24:mi:ss.fffffff TZR",
             uR"re(^(\d{4})-(1[0-2]|0?[0-9])-([1|2][0-9]|3[0-1]|0?[0-9])\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])\.(\d{7})\s+[+|-]?(2[0-4]|1[0-9]|0?[0-9]):?([0-5]?[0-9])?$)re"},
            /* 54 */
            {u"yyyy-mm-dd hh24:mi:ss.ffffffTZR",
             uR"re(^(\d{4})-(1[0-2]|0?[0-9])-([1|2][0-9]|3[0-1]|0?[0-9])\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])\.(\d{6})[+|-]?(2[0-4]|1[0-9]|0?[0-9]):?([0-5]?[0-9])?$)re"},
            /* 55 */
            {u"dy, dd mon yyyy",
             uR"re(^\w{3},\s+([1|2][0-9]|3[0-1]|0?[0-9])\s+([^\d\s\-\\]*)\s+(\d{4})$)re"},
            /* 56 */
            {u"dy, dd mon yyyy hh24:mi:ss TZR",
             uR"re(^\w{3},\s+([1|2][0-9]|3[0-1]|0?[0-9])\s+([^\d\s\-\\]*)\s+(\d{4})\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])\s+[+|-]?(2[0-4]|1[0-9]|0?[0-9]):?([0-5]?[0-9])?$)re"},
            /* 57 */
            {u"dy mon dd yyyy hh24:mi:ss GMTTZR",
             uR"re(^\w{3}\s+([^\d\s\-\\]*)\s+([1|2][0-9]|3[0-1]|0?[0-9])\s+(\d{4})\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])\s+(GMT)[+|-]?(2[0-4]|1[0-9]|0?[0-9]):?([0-5]?[0-9])?$)re"},
            /* 58 */
            {u"dy mon dd hh24:mi:ss TZR yyyy",
             uR"re(^\w{3}\s+([^\d\s\-\\]*)\s+([1|2][0-9]|3[0-1]|0?[0-9])\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])\s+[+|-]?(2[0-4]|1[0-9]|0?[0-9]):?([0-5]?[0-9])?\s+(\d{4})$)re"},
            /* 59 */ {u"ISODate", uR"re(^ISODATE)re"},
            /* 60 */
            {u"yyyy-mm-dd hh24:mi:ssTZR",
             uR"re(^(\d{4})-(1[0-2]|0?[0-9])-([1|2][0-9]|3[0-1]|0?[0-9])\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])[+|-]?(2[0-4]|1[0-9]|0?[0-9]):?([0-5]?[0-9])?$)re"},
            /* 61 */
            {u"yyyy-mm-dd hh24:mi:ssZ",
             uR"re(^(\d{4})-(1[0-2]|0?[0-9])-([1|2][0-9]|3[0-1]|0?[0-9])\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])Z$)re"},
            /* 62 */
            {u"yyyy-mm-ddThh24:mi:ssZ",
             uR"re(^(\d{4})-(1[0-2]|0?[0-9])-([1|2][0-9]|3[0-1]|0?[0-9])T(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])Z$)re"},
            /* 63 */
            {u"yyyy-mm-ddThh24:mi:ss.fffZ",
             uR"re(^(\d{4})-(1[0-2]|0?[0-9])-([1|2][0-9]|3[0-1]|0?[0-9])T(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])\.(\d{3})Z$)re"},
            /* 64 */
            {u"yyyy-mm-ddThh24:mi:ss.ffffffZ",
             uR"re(^(\d{4})-(1[0-2]|0?[0-9])-([1|2][0-9]|3[0-1]|0?[0-9])T(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])\.(\d{6})Z$)re"},
            /* 65 */
            {u"yyyy-mm-ddThh24:mi:ss.ffffff",
             uR"re(^(\d{4})-(1[0-2]|0?[0-9])-([1|2][0-9]|3[0-1]|0?[0-9])T(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])\.(\d{6})$)re"},
            /* 66 */
            {u"yyyy-mm-ddThh24:mi:ss",
             uR"re(^(\d{4})-(1[0-2]|0?[0-9])-([1|2][0-9]|3[0-1]|0?[0-9])T(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])$)re"},
            /* 67 */
            {u"yyyy-mm-ddThh24:mi:ssTZR",
             uR"re(^(\d{4})-(1[0-2]|0?[0-9])-([1|2][0-9]|3[0-1]|0?[0-9])T(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])[+|-]?(2[0-4]|1[0-9]|0?[0-9]):?([0-5]?[0-9])?$)re"},
            /* 68 */
            {u"yyyy-mm-ddThh24:mi:ss.fffTZR",
             uR"re(^(\d{4})-(1[0-2]|0?[0-9])-([1|2][0-9]|3[0-1]|0?[0-9])T(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])\.(\d{3})[+|-]?(2[0-4]|1[0-9]|0?[0-9]):?([0-5]?[0-9])?$)re"},
            /* 69 */
            {u"dd.mm.yyyy.", uR"re(^([1|2][0-9]|3[0-1]|0?[0-9])\.(1[0-2]|0?[0-9])\.(\d{4})\.$)re"},
            /* 70 */
            {u"dd.mm.yyyy. hh24:mi:ss",
             uR"re(^([1|2][0-9]|3[0-1]|0?[0-9])\.(1[0-2]|0?[0-9])\.(\d{4})\.\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])$)re"},
            /* 71 */
            {u"dd.mm.yyyy hh24:mi:ss",
             uR"re(^([1|2][0-9]|3[0-1]|0?[0-9])\.(1[0-2]|0?[0-9])\.(\d{4})\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])$)re"},
            /* 72 */
            {u"yyyy/mm/dd hh24:mi:ss",
             uR"re(^(\d{4})/(1[0-2]|0?[0-9])/([1|2][0-9]|3[0-1]|0?[0-9])\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])$)re"},
            /* 73 */
            {u"mm/dd/yy hh24:mi:ss",
             uR"re(^(1[0-2]|0?[0-9])/([1|2][0-9]|3[0-1]|0?[0-9])/(\d{2})\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])$)re"},
            /* 74 */
            {u"dd-mm-yy hh24:mi",
             uR"re(^([1|2][0-9]|3[0-1]|0?[0-9])-(1[0-2]|0?[0-9])-(\d{2})\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9])$)re"},
            /* 75 */
            {u"mm/dd/yyyy hh:mi:ss AM",
             uR"re(^(1[0-2]|0?[0-9])/([1|2][0-9]|3[0-1]|0?[0-9])/(\d{4})\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])\s+([^\d\s]*)$)re"},
            /* 76 */
            {u"dd/mm/yyyy hh:mi:ss AM",
             uR"re(^([1|2][0-9]|3[0-1]|0?[0-9])/(1[0-2]|0?[0-9])/(\d{4})\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])\s+([^\d\s]*)$)re"},
            /* 77 */
            {u"mm/dd/yy hh:mi AM",
             uR"re(^(1[0-2]|0?[0-9])/([1|2][0-9]|3[0-1]|0?[0-9])/(\d{2})\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9])\s+([^\d\s]*)$)re"},
            /* 78 */
            {u"dd/mm/yyyy hh24.mi",
             uR"re(^([1|2][0-9]|3[0-1]|0?[0-9])/(1[0-2]|0?[0-9])/(\d{4})\s+(2[0-4]|1[0-9]|0?[0-9])\.([0-5]?[0-9])$)re"},
            /* 79 */
            {u"yyyy_mm_dd_hh24:mi:ss",
             uR"re(^(\d{4})_(1[0-2]|0?[0-9])_([1|2][0-9]|3[0-1]|0?[0-9])_(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])$)re"},
            /* 80 */
            {u"yyyy_mm_dd hh24:mi:ss",
             uR"re(^(\d{4})_(1[0-2]|0?[0-9])_([1|2][0-9]|3[0-1]|0?[0-9])\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])$)re"},
            /* 81 */
            {u"yyyy_mm_dd hh24_mi_ss",
             uR"re(^(\d{4})_(1[0-2]|0?[0-9])_([1|2][0-9]|3[0-1]|0?[0-9])\s+(2[0-4]|1[0-9]|0?[0-9])_([0-5]?[0-9])_(0?[0-9]|[1-5][0-9])$)re"},
            /* 82 */
            {u"yyyy:mm:dd", uR"re(^(\d{4}):(1[0-2]|0?[0-9]):([1|2][0-9]|3[0-1]|0?[0-9])$)re"},
            /* 83 */
            {u"yyyy:mm:dd hh24:mi:ss",
             uR"re(^(\d{4}):(1[0-2]|0?[0-9]):([1|2][0-9]|3[0-1]|0?[0-9])\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])$)re"},
            /* 84 */
            {u"yyyy:mm:dd hh24:mi:ssTZR",
             uR"re(^(\d{4}):(1[0-2]|0?[0-9]):([1|2][0-9]|3[0-1]|0?[0-9])\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])[+|-]?(2[0-4]|1[0-9]|0?[0-9]):?([0-5]?[0-9])?$)re"},
            /* 85 */
            {u"yyyy-mm-dd hh24:mi:ss UTC",
             uR"re(^(\d{4})-(1[0-2]|0?[0-9])-([1|2][0-9]|3[0-1]|0?[0-9])\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):(0?[0-9]|[1-5][0-9])\s+(UTC)$)re"},
            /* 86 */ {u"Excel Time", uR"re(^0\.(\d*)$)re"},
            /* 87 */ {u"Excel Date", uR"re(^(\d{1,5})$)re"},
            /* 88 */ {u"Excel DateTime", uR"re(^(\d{1,5})\.(\d*)$)re"},
};

// The century group of "yyyymmdd". Its own role is Century, and the (\d{2}) group right after it
// is read as the year within that century rather than as a two-digit year.
const char16_t* const CenturyGroup = u"(19|20)";
// A single-digit group, which has no kind of its own; PlanGroups makes it a fraction only in the
// row named OneFractionFormat.
const char16_t* const OneDigitGroup = u"(\\d)";
// Name of the row whose one-digit group is the tenths of a second.
const char16_t* const OneFractionFormat = u"yyyy-mm-dd hh24:mi:ss.f";
// Name of the row whose (\d{2}) group is hundredths of a second, not a two-digit year.
const char16_t* const TwoFractionFormat = u"yyyy-mm-dd hh24:mi:ss.ff";

// The role a group has from its kind alone, before PlanGroups adjusts it by position and row name.
// Both month digit kinds give Month, both day kinds give Day, and the four fraction widths all
// give Fraction; the width stays recorded in the kind.
TDateGroupRole RoleOf(TDateGroupKind kind) {
    switch (kind) {
        case TDateGroupKind::Year4:
            return TDateGroupRole::Year;
        case TDateGroupKind::Year2:
            return TDateGroupRole::Year2;
        case TDateGroupKind::MonthD:
        case TDateGroupKind::MonthD2:
            return TDateGroupRole::Month;
        case TDateGroupKind::MonthW:
            return TDateGroupRole::MonthName;
        case TDateGroupKind::Day:
        case TDateGroupKind::Day2:
            return TDateGroupRole::Day;
        case TDateGroupKind::Hour:
            return TDateGroupRole::Hour;
        case TDateGroupKind::Minute:
            return TDateGroupRole::Minute;
        case TDateGroupKind::Second:
            return TDateGroupRole::Second;
        case TDateGroupKind::F3:
        case TDateGroupKind::F6:
        case TDateGroupKind::F7:
        case TDateGroupKind::F9:
            return TDateGroupRole::Fraction;
        case TDateGroupKind::None:
            // None, the kind of every group text not listed in GroupKindTexts (a designator,
            // "(GMT)", "(UTC)"), falls through to role None.
            break;
    }
    return TDateGroupRole::None;
}

// Works out what each group of a row means when its value is read.
void PlanGroups(TDateFormatRow& row) {
    // Only the first hour group and the first minute group are the time of day; any later one is a
    // time-zone offset. For "dd/mon/yyyy:hh24:mi:ss TZR" the eight groups are day, month name,
    // year, hour, minute and second, then hour and minute again, so groups 7 and 8 become
    // OffsetHour and OffsetMinute.
    bool hourSeen = false, minuteSeen = false;
    for (int i = 0; i < row.GroupTexts.size(); ++i) {
        const QString& text = row.GroupTexts.at(i);
        // The kind comes from the exact group text, so one text means one kind in every row; the
        // branches below override the role where the row's name or the previous group says
        // otherwise.
        TDateGroupKind kind = TDateFormatTable::KindOfGroup(text);
        TDateGroupRole role = RoleOf(kind);
        if (kind == TDateGroupKind::Year2) {
            // Two digits are a fraction in "ss.ff", and the year within the century
            // after "(19|20)".
            if (row.Name == QStringView(TwoFractionFormat))
                role = TDateGroupRole::Fraction;
            else if (i > 0 && row.GroupTexts.at(i - 1) == QStringView(CenturyGroup))
                role = TDateGroupRole::YearInCentury;
        } else if (text == QStringView(u"([^\\d\\s]*)") && row.Name.contains(u"AM")) {
            // A designator group: text ([^\d\s]*) in a row whose name contains AM. Its kind and
            // role stay None, and only its 1-based number is kept. The first such group wins,
            // since 0 in AmPmGroup means the row has none.
            if (!row.AmPmGroup) row.AmPmGroup = i + 1;
        } else if (text == QStringView(CenturyGroup)) {
            // The century group of "yyyymmdd": its text has no kind, so without this branch its
            // role would be None.
            role = TDateGroupRole::Century;
        } else if (text == QStringView(OneDigitGroup) &&
                   row.Name == QStringView(OneFractionFormat)) {
            // The tenths digit of "ss.f"; in any other row a lone (\d) group keeps role None.
            role = TDateGroupRole::Fraction;
        } else if (role == TDateGroupRole::Hour) {
            // Later hour and minute groups belong to a time-zone offset.
            if (hourSeen) {
                // A second hour group, such as the 05 of "+05:30" after the time. It is stored
                // 1-based so that 0 can mean no offset, and only the first such group is recorded.
                role = TDateGroupRole::OffsetHour;
                if (!row.OffsetHourGroup) row.OffsetHourGroup = i + 1;
            }
            hourSeen = true;
        } else if (role == TDateGroupRole::Minute) {
            if (minuteSeen) {
                role = TDateGroupRole::OffsetMinute;
                if (!row.OffsetMinuteGroup) row.OffsetMinuteGroup = i + 1;
            }
            minuteSeen = true;
        }
        // Kinds and Roles grow by one entry per group text, so entry i describes the group that
        // AmPmGroup and the offset fields would number i + 1.
        row.Kinds.push_back(kind);
        row.Roles.push_back(role);
    }
}
}  // namespace

// Each group text that has a kind, beside the kind's name. KindOfGroup reads its kinds array by
// the same index, so this list and that array must stay in the same order and length. The list is
// built once, at the first call.
const QList<QPair<QString, QString>>& TDateFormatTable::GroupKindTexts() {
    static const QList<QPair<QString, QString>> texts = {
        {QStringLiteral("(\\d{4})"), QStringLiteral("YEAR_4_REG")},
        {QStringLiteral("(\\d{2})"), QStringLiteral("YEAR_2_REG")},
        {QStringLiteral("(1[0-2]|0?[0-9])"), QStringLiteral("MONTH_D_REG")},
        {QStringLiteral("(1[0-2]|0[0-9])"), QStringLiteral("MONTH_D_2_REG")},
        {QStringLiteral("([^\\d\\s\\-\\\\]*)"), QStringLiteral("MONTH_W_REG")},
        {QStringLiteral("([1|2][0-9]|3[0-1]|0?[0-9])"), QStringLiteral("DAY_REG")},
        {QStringLiteral("([1|2][0-9]|3[0-1]|0[0-9])"), QStringLiteral("DAY_2_REG")},
        {QStringLiteral("(2[0-4]|1[0-9]|0?[0-9])"), QStringLiteral("HOUR_REG")},
        {QStringLiteral("([0-5]?[0-9])"), QStringLiteral("MINUTE_REG")},
        {QStringLiteral("(0?[0-9]|[1-5][0-9])"), QStringLiteral("SECOND_REG")},
        {QStringLiteral("(\\d{3})"), QStringLiteral("F3_REG")},
        {QStringLiteral("(\\d{6})"), QStringLiteral("F6_REG")},
        {QStringLiteral("(\\d{7})"), QStringLiteral("F7_REG")},
        {QStringLiteral("(\\d{9})"), QStringLiteral("F9_REG")},
    };
    return texts;
}

// Exact, case-sensitive comparison in list order: a group written differently but meaning the
// same, such as (\d\d), gets None. (\d{2}) is always Year2 here; PlanGroups decides whether it is
// really a year, a year in a century or a fraction.
TDateGroupKind TDateFormatTable::KindOfGroup(const QString& groupText) {
    static const TDateGroupKind kinds[] = {
        TDateGroupKind::Year4,   TDateGroupKind::Year2,  TDateGroupKind::MonthD,
        TDateGroupKind::MonthD2, TDateGroupKind::MonthW, TDateGroupKind::Day,
        TDateGroupKind::Day2,    TDateGroupKind::Hour,   TDateGroupKind::Minute,
        TDateGroupKind::Second,  TDateGroupKind::F3,     TDateGroupKind::F6,
        TDateGroupKind::F7,      TDateGroupKind::F9};
    const auto& texts = GroupKindTexts();
    for (int i = 0; i < texts.size(); ++i)
        if (texts.at(i).first == groupText) return kinds[i];
    return TDateGroupKind::None;
}

// The text of each innermost parenthesised group, parentheses included, in the order of its
// opening parenthesis. An opening parenthesis followed by another one before any closing one is
// passed over, so only the inner group of a nesting is taken; an opening parenthesis that never
// closes is passed over too. For ^(\d{4})-(1[0-2]|0[0-9])$ this gives (\d{4}) and (1[0-2]|0[0-9]).
QStringList TDateFormatTable::GroupTextsOf(const QString& pattern) {
    QStringList groups;
    const qsizetype n = pattern.size();
    qsizetype i = 0;
    while (i < n) {
        if (pattern.at(i) == u'(') {
            qsizetype j = i + 1;
            while (j < n && pattern.at(j) != u'(' && pattern.at(j) != u')') ++j;
            if (j < n && pattern.at(j) == u')') {
                groups << pattern.mid(i, j - i + 1);
                i = j + 1;
                continue;
            }
        }
        // Characters outside groups, including the quantifier after a group, are stepped over one
        // at a time.
        ++i;
    }
    return groups;
}

// The characters every match of the pattern must contain: literals outside groups and brackets
// that are not followed by ?, * or a count starting at 0. An escaped punctuation mark counts as
// itself and \s as a space, while \d, \w and other escaped letters add nothing. For "yyyy-mm-dd
// hh24:mi:ss" this gives the hyphen, the space and the colon; for "ISODate" it gives the letters
// of ISODATE. A top-level | gives an empty set.
TCharSet TDateFormatTable::RequiredCharsOf(const QString& pattern) {
    TCharSet set;
    const qsizetype n = pattern.size();
    // Whether the item just read may be absent: true when the next character is ? or *, or when a
    // counted repetition starting with 0 follows, such as {0,1}.
    auto optional = [&](qsizetype next) {
        if (next >= n) return false;
        const QChar q = pattern.at(next);
        return q == u'?' || q == u'*' ||
               (q == u'{' && next + 1 < n && pattern.at(next + 1) == u'0');
    };
    int depth = 0;
    bool inClass = false;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = pattern.at(i);
        // Inside brackets no character is certain, since any one of several matches; an escaped ]
        // does not close the class.
        if (inClass) {
            if (c == u'\\')
                ++i;
            else if (c == u']')
                inClass = false;
            continue;
        }
        if (c == u'\\') {
            if (++i >= n) break;
            const QChar e = pattern.at(i);
            // An escape inside a group, or one made optional by what follows, adds nothing. The
            // escaped character has already been stepped past either way, so it is never read
            // again as a literal.
            if (depth == 0 && !optional(i + 1)) {
                if (e == u's')
                    set.Add(u' ');
                else if (!e.isLetterOrNumber())
                    set.Add(e.unicode());  // an escaped literal such as "\." or "\-"
            }
            continue;
        }
        if (c == u'[') {
            inClass = true;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u'{') {
            while (i < n && pattern.at(i) != u'}') ++i;  // a counted repetition
        } else if (depth == 0 && c == u'|') {
            return TCharSet();  // alternatives at the top: nothing is certain
        } else if (depth == 0 && !QStringView(u"^$.?*+}").contains(c) && !optional(i + 1)) {
            // A plain literal at top level, such as the / of "mm/dd/yyyy" or the T and Z of
            // "yyyy-mm-ddThh24:mi:ssZ". The characters ^ and $ are anchors, . matches anything,
            // and ?, *, + and } belong to quantifiers, so none of them is required as itself.
            set.Add(c.unicode());
        }
    }
    return set;
}

// Builds the rows in RowTexts order, so the detection order noted above is kept. FRows positions
// are 0-based, while the numbers beside RowTexts count from 1.
TDateFormatTable::TDateFormatTable() {
    FRows.reserve(std::size(RowTexts));
    for (const TRowText& text : RowTexts) {
        TDateFormatRow row;
        row.Name = QString::fromUtf16(text.Name);
        row.Pattern = QString::fromUtf16(text.Pattern);
        row.Regex = std::make_unique<TFormatRegex>(row.Pattern);
        row.GroupTexts = GroupTextsOf(row.Pattern);
        // If the count of group texts differed from the compiled capture count, Kinds and Roles
        // would not line up with the captures, so the table refuses to build. The exception leaves
        // Instance, and because a function-local static whose initialisation throws counts as not
        // yet initialised, the next call tries again.
        if (row.GroupTexts.size() != row.Regex->CaptureCount())
            throw Exception(QStringLiteral("Date format table: group count differs for ") +
                            row.Name);
        PlanGroups(row);
        // Characters that any match of the row must contain, copied as the set's two bit words; a
        // value missing any one of them cannot match the row.
        const TCharSet required = RequiredCharsOf(row.Pattern);
        row.Required[0] = required.Bits[0];
        row.Required[1] = required.Bits[1];
        row.MinLength = row.Regex->MinLength();
        // Keyed by the lower-cased name, which IndexOfName also lower-cases. The value is the
        // row's position, read before the push, so it is the index the row is about to get.
        FIndex.insert(row.Name.toLower(), int(FRows.size()));
        FRows.push_back(std::move(row));
    }
}

// One table per process, built at the first call; C++ guarantees that concurrent first calls build
// it only once. Every row's regex is compiled during that first call.
const TDateFormatTable& TDateFormatTable::Instance() {
    static const TDateFormatTable table;
    return table;
}

// Lower-cases a copy of the name on each call and gives -1 when no row has that name, for example
// "Auto Detect".
int TDateFormatTable::IndexOfName(QStringView name) const {
    return FIndex.value(name.toString().toLower(), -1);
}

namespace DateText {
// Drops every character at or below U+0020 (the space and control characters such as tab, CR and
// LF) from both ends; other blanks, such as a no-break space, stay. The result views the caller's
// text, so it is valid only as long as that text is. An all-blank value gives an empty view.
QStringView Trimmed(QStringView value) {
    qsizetype start = 0, end = value.size();
    while (start < end && value[start].unicode() <= u' ') ++start;
    while (end > start && value[end - 1].unicode() <= u' ') --end;
    return value.mid(start, end - start);
}

// Strips one pair of the given quote when the value starts with it and its matching close is the
// last character, collapsing doubled quotes inside into one. Traced with the quote ': 'a''b' gives
// a'b, written into buffer; 'a'b' comes back unchanged, because its first lone quote is not the
// last character; '' gives an empty view; a lone ' comes back unchanged. The result may view
// buffer, so buffer must outlive it.
QStringView Dequoted(QStringView value, char16_t quote, QString& buffer) {
    const qsizetype n = value.size();
    if (n < 2 || value[0] != quote) return value;
    bool doubled = false;
    qsizetype i = 1;
    for (; i < n; ++i) {
        if (value[i] != quote) continue;
        if (i + 1 < n && value[i + 1] == quote) {
            doubled = true;
            ++i;
            continue;
        }
        break;  // the closing quote
    }
    // The scan reaches i == n when no lone closing quote was found, or stops earlier when one was
    // found before the end; either way the value is not one quoted text.
    if (i != n - 1) return value;  // not enclosed: no closing quote at the very end
    QStringView inner = value.mid(1, n - 2);
    // Without doubled quotes, the inner text is a view of value itself and no copy is made.
    if (!doubled) return inner;
    buffer.clear();
    buffer.reserve(inner.size());
    for (qsizetype k = 0; k < inner.size(); ++k) {
        buffer.append(inner[k]);
        // Inside the quotes every quote is one of a doubled pair, since a lone one would have
        // ended the scan early, so skipping the character after a quote drops exactly the second
        // of each pair.
        if (inner[k] == quote) ++k;  // a doubled quote stands for one
    }
    // A view of buffer: the next call that passes the same buffer overwrites the text this view
    // shows.
    return buffer;
}
}  // namespace DateText
