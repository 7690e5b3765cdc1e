/*
 * Checks that TTxtSourceOptions can be created from its registered class name, keeps its file and
 * parse settings through a save to an ini section and a load back, and passes those settings to
 * the reader that fills origin names and sample rows. SameAs must see a changed delimiter, and
 * SourceName for "orders.v2.csv" comes out as "orders.v2".
 */
#include <gtest/gtest.h>

#include "base/URttiUtil.h"
#include "session/UTxtSourceOptions.h"
#include "tests/common/TestSupport.h"
#include "text/UTxtReader.h"

TEST(TxtSourceOptions, CreatedByNameSavesLoadsAndConfiguresItsReader) {
    TTestDir dir;
    // The file uses ';' delimiters and CRLF line ends, with one header line and two data rows.
    // That is why two sample rows are expected at 37.
    const QString data = dir.Write("orders.v2.csv", "ORDER_ID;NAME\r\n1;a\r\n2;b\r\n");
    std::unique_ptr<TTxtSourceOptions> options(
        TRttiUtil::CreateInstanceAs<TTxtSourceOptions>("UTxtSourceOptions.TTxtSourceOptions"));
    options->FileChoice->FileName = data;
    options->SetFileName(data);
    options->ParseOptions->EncodingName = "Auto Detect";
    options->ParseOptions->StartRow = 1;
    options->ParseOptions->Delimiter = u';';
    options->ParseOptions->HasHeader = true;
    EXPECT_EQ(options->GetDataLocation(), data);
    EXPECT_TRUE(options->UseSelectedNames());

    const QString session = dir.File("s.ldr");
    options->SaveToIni(session, "Load");
    TTxtSourceOptions loaded;
    loaded.LoadFromIni(session, "Load");
    // The loaded copy starts equal to the original, so the delimiter change at 30 is the only
    // thing that can make SameAs false at 31.
    EXPECT_TRUE(loaded.SameAs(options.get()));
    EXPECT_EQ(loaded.GetFileName(), data);
    EXPECT_EQ(loaded.SourceName, "orders.v2");
    loaded.ParseOptions->Delimiter = u',';
    EXPECT_FALSE(loaded.SameAs(options.get()));

    // The reader gets the parse options and the file-name column.
    options->ShowFileNameColumn = true;
    options->ReadSourceInfo();
    // "FileName" is appended after the two header names only because ShowFileNameColumn was set
    // just before ReadSourceInfo.
    EXPECT_EQ(options->OriginNames, QStringList({"ORDER_ID", "NAME", "FileName"}));
    ASSERT_EQ(options->SampleRows.size(), 2);
    // The added column holds the bare file name, not the full path that was set at 14.
    EXPECT_EQ(options->SampleRows[1], QStringList({"2", "b", "orders.v2.csv"}));

    // A folder source answers the file of the current item.
    options->SetType = "SetTypeNTo1";
    // With the "SetTypeNTo1" set type, SetDataFile must update both the options' file name and the
    // parse options' file name.
    options->SetDataFile(dir.File("other.csv"));
    EXPECT_EQ(options->GetFileName(), dir.File("other.csv"));
    EXPECT_EQ(options->ParseOptions->FileName, dir.File("other.csv"));
}
