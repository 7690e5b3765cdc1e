/*
 * Tests two wrappers around an opened text reader: one shows chosen columns by index strings, the
 * other a window of rows. Each test writes a CSV with header a,b,c, opens a TTxtReader on it with
 * comma delimiter and header, then wraps that reader. Reading through a column wrapper built from
 * a non-numeric index throws Exception.
 */
#include <gtest/gtest.h>

#include "base/UException.h"
#include "tests/common/TestSupport.h"
#include "text/UPartColumnDataReaderAdapter.h"
#include "text/UPartRowDataReader.h"
#include "text/UTxtReader.h"

namespace {
// A text reader over a file with a header a,b,c and rows "1,x1,y1" ... "n,xn,yn".
QString WriteRows(const TTestDir& dir, int rows) {
    // Each row is "i,xi,y", so the third column is always plain "y".
    QByteArray text = "a,b,c\n";
    for (int i = 1; i <= rows; ++i)
        text += QByteArray::number(i) + ",x" + QByteArray::number(i) + ",y\n";
    return dir.Write(QStringLiteral("rows%1.csv").arg(rows), text);
}

void OpenReader(TTxtReader& reader, const QString& path) {
    reader.SetFileName(path);
    reader.SetDelimiter(u',');
    reader.HasHeader = true;
    reader.Open();
}
}  // namespace

TEST(PartColumnDataReader, ShowsChosenColumnsInChosenOrder) {
    TTestDir dir;
    TTxtReader inner;
    OpenReader(inner, WriteRows(dir, 2));
    // Index "2" shows c and "0" shows a; "-1" shows a column with an empty name and an empty
    // value.
    const QStringList indexes = {"2", "0", "-1"};
    TPartColumnDataReaderAdapter adapter;
    TDataReader* reader = adapter.Wrap(&inner, &indexes);
    ASSERT_EQ(reader->GetFieldCount(), 3);
    EXPECT_EQ(
        QStringList({reader->GetFieldName(0), reader->GetFieldName(1), reader->GetFieldName(2)}),
        QStringList({"c", "a", ""}));
    // Moves to row 2, so index "0" gives "2".
    reader->Next();
    EXPECT_EQ(QStringList({reader->GetValue(0), reader->GetFilteredValue(1), reader->GetValue(2)}),
              QStringList({"y", "2", ""}));
    EXPECT_TRUE(reader->GetDescription().startsWith(
        "FilterDataReader class TPartColumnDataReader\r\n DataReader"));

    const QStringList bad = {"x"};
    EXPECT_THROW(adapter.Wrap(&inner, &bad)->GetValue(0), Exception);
}

TEST(PartRowDataReader, ShiftsRowNumbersAndCapsTheCount) {
    struct Case {
        int Rows;
        qint64 Skip;
        qint64 Convert;
        qint64 Count;
    };
    // First row is Skip+1. With 12 rows and skip 10, rows 11 and 12 are left, giving 2 (under
    // Convert 5). With 100 rows the count is capped at 5. Skip 20 gives 0.
    const Case cases[] = {{12, 10, 5, 2}, {100, 10, 5, 5}, {12, 20, 5, 0}, {12, 0, 100, 12}};
    TTestDir dir;
    for (const Case& c : cases) {
        TTxtReader inner;
        OpenReader(inner, WriteRows(dir, c.Rows));
        TPartRowDataReader reader(&inner, c.Convert, c.Skip + 1);
        EXPECT_EQ(reader.GetRecordCount(), c.Count) << c.Rows << " skip " << c.Skip;
    }
    TTxtReader inner;
    OpenReader(inner, WriteRows(dir, 12));
    TPartRowDataReader reader(&inner, 5, 11);
    // Wrapper row 1 is inner row 11, so column b reads "x11".
    EXPECT_EQ(reader.GotoIndex(1), 1);
    EXPECT_EQ(inner.GetRecNo(), 11);
    EXPECT_EQ(reader.GetRecNo(), 1);
    EXPECT_EQ(reader.GetValue(1), "x11");
}
