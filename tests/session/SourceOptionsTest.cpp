#include <gtest/gtest.h>

#include <iterator>

#include "base/UDataReader.h"
#include "base/UException.h"
#include "session/UTxtSourceOptions.h"
#include "tests/common/TestSupport.h"

// The columns a session chose are taken by position: two columns of one name, or a file
// without a header whose first row differs from the one the session was made on, import
// the chosen column. The saved names check that a file with a header still has them there
// and say which column moved; the file's name column is found wherever the file puts it.
TEST(SourceOptions, ChosenColumnsAreTakenByPositionAndCheckedByName) {
    TTestDir dir;
    struct TCase {
        const char* Name;
        const char* File;
        QByteArray Text;
        bool Header;
        bool FileNameColumn;
        QStringList Indexes, Names;
        const char* Values;  // the first row's, joined by "|"
        const char* Error;   // after the file's path
    };
    const TCase cases[] = {
        {"two columns of one name", "a.csv", "id,name,name\n1,Ann,Anna\n", true, false,
         {"0", "2"}, {"id", "name"}, "1|Anna", nullptr},
        {"no header, another first row", "b.csv", "7,x,y\n8,u,v\n", false, false, {"0", "2"},
         {"1", "first"}, "7|y", nullptr},
        {"the file name column after a new column", "c.csv", "id,extra\n1,e\n", true, true,
         {"0", "1"}, {"id", "FileName"}, "1|c", nullptr},
        {"a column moved", "d.csv", "name,id\nAnn,1\n", true, false, {"0", "1"}, {"id", "name"},
         nullptr, ": the column moved, \"id\" is column 2 there."},
        {"a column gone", "e.csv", "id,label\n1,x\n", true, false, {"0", "1"}, {"id", "name"},
         nullptr, ", which has no column \"name\"."},
        {"beyond the file", "f.csv", "id\n1\n", true, false, {"0", "1"}, {"id", "name"},
         nullptr, " (it has 1 columns)."},
    };
    const QString prefixes[] = {
        QString(), QString(), QString(), QStringLiteral("Column 1 (\"id\") chosen in the session is \"name\" in "),
        QStringLiteral("Column 2 (\"name\") chosen in the session is \"label\" in "),
        QStringLiteral("Column 2 (\"name\") chosen in the session is not in "),
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TCase& c = cases[i];
        SCOPED_TRACE(c.Name);
        TTxtSourceOptions source;
        const QString file = dir.Write(QLatin1String(c.File), c.Text);
        source.FileChoice->FileName = file;
        source.SetFileName(file);
        source.ParseOptions->HasHeader = c.Header;
        source.ParseOptions->Delimiter = u',';
        source.ShowFileNameColumn = c.FileNameColumn;
        source.FileNameWithoutExt = true;
        source.MapColumns = true;
        source.SelectedIndexes = c.Indexes;
        source.SelectedNames = c.Names;
        try {
            source.PrepareConvert();
            TDataReader* reader = source.GetDataReader();
            reader->Open();
            QStringList values;
            for (int f = 0; f < reader->GetFieldCount(); ++f) values << reader->GetValue(f);
            reader->Close();
            EXPECT_FALSE(c.Error) << "read " << values.join(u'|').toStdString();
            if (c.Values) EXPECT_EQ(values.join(u'|'), QLatin1String(c.Values));
        } catch (const Exception& e) {
            ASSERT_TRUE(c.Error) << e.Message().toStdString();
            EXPECT_EQ(e.Message(), prefixes[i] + file + QLatin1String(c.Error));
        }
    }
}
