/*
 * Builds a TxtToTable session through the application's factory, fills its source, parse,
 * destination, row-selection and misc options by hand, saves it to one file, and compares the
 * saved bytes with the whole expected text. The comparison is exact, so the test fails on any
 * change to key names, key order, value notation, line endings or the leading mark.
 */
#include <gtest/gtest.h>

#include "app/UTavrineSessionObjectFactory.h"
#include "session/UConvertMiscOptions.h"
#include "session/UConvertRowsSelectOptions.h"
#include "session/UConvertSession.h"
#include "session/UDestSetOptions.h"
#include "session/USourceSetOptions.h"
#include "session/UTableDestOptions.h"
#include "session/UTxtSourceOptions.h"
#include "tests/common/TestSupport.h"

// A one-file session of a text source and a table destination, saved by the real options
// classes: the file holds one "Load" section whose keys follow each other model by model,
// each model's keys in the order the model writes them.
TEST(SessionFileLayout, OneFileSessionIsWrittenKeyByKeyInModelOrder) {
    TTestDir dir;
    const QString data = dir.Write("orders.csv", "id;name;amount;placed\r\n1;Ann;2,50;01/02/2024\r\n");
    TTavrineSessionObjectFactory factory;
    std::unique_ptr<TConvertSession> session(
        factory.CreateSession(TConvertTypeOptions::CreateFromName("TxtToTable").release()));
    session->GetConvertTypeOptions()->SourceStoreType = "File";

    // The dynamic_cast checks that the TxtToTable session built a text source; ASSERT_NE stops the
    // test before the null pointer is used.
    auto* source = dynamic_cast<TTxtSourceOptions*>(session->GetSourceSetOptions()->GetSourceOptions());
    ASSERT_NE(source, nullptr);
    source->SetFileName(data);
    source->FileChoice->FileName = data;
    // The indexes are zero-based here but one-based in the file: 0, 2 and 3 are saved as
    // Columns=1|3|4.
    source->SelectedIndexes = {"0", "2", "3"};
    source->SelectedNames = {"id", "amount", "placed"};
    source->MapColumns = true;
    TTxtParseOptions* parse = source->ParseOptions.get();
    parse->EncodingName = "UTF-8";
    parse->StartRow = 1;
    parse->Delimiter = u';';
    parse->QuoteChar = u'"';
    // Booleans are saved in two notations: HasHeader true becomes SourceHeader=-1, while MultiLine
    // false becomes SourceMultiLine=0 and MapColumns true becomes 1.
    parse->HasHeader = true;
    parse->MultiLine = false;
    parse->ColumnCount = 4;

    auto* dest = dynamic_cast<TTableDestOptions*>(session->GetDestSetOptions()->GetDestOptions());
    ASSERT_NE(dest, nullptr);
    dest->SetSchema("SALES");
    dest->SetTableName("ORDERS");
    dest->SetLoadType("Upsert");
    dest->SetUpdateKey("ID");
    // Each field is saved as four '#'-separated slots: the name, an empty slot, then the entry's
    // second and third texts. So {"PLACED","dd/mm/yyyy",""} becomes PLACED##dd/mm/yyyy# and
    // {"AMOUNT","","N/A"} becomes AMOUNT###N/A.
    dest->AddFieldAsStored({"ID", "", ""});
    dest->AddFieldAsStored({"AMOUNT", "", "N/A"});
    dest->AddFieldAsStored({"PLACED", "dd/mm/yyyy", ""});

    session->GetRowsSelectOptions()->LoadRowsType = "part";
    session->GetRowsSelectOptions()->LoadRows = 100;
    session->GetRowsSelectOptions()->SkipRows = 2;
    session->GetMiscOptions()->ErrorsToAllow = 10;
    session->GetMiscOptions()->LogFile = dir.File("orders.log");

    const QString path = dir.File("orders.ldr");
    session->Save(path);

    // Keys the test never sets (SourceUrl, SaveToSql, SaveToSqlFile, SqlToSqlEncoding) are still
    // expected, with their default values, at their place in the order. Every line ends in \r\n,
    // the last one included.
    const QString expected = QStringList({
        "[Load]",
        "ConvertType=TxtToTable",
        "SourceType=Txt",
        "DestType=Table",
        "SourceStoreType=File",
        "Columns=1|3|4",
        "SelectedColumnNames=id|amount|placed",
        "MapColumns=1",
        "SourceFile=" + data,
        "SourceUrl=",
        "SourceEncodingName=UTF-8",
        "TxtStartRow=1",
        "SourceDelimiter=;",
        "SourceQuotedBy=\"",
        "SourceHeader=-1",
        "SourceMultiLine=0",
        "SourceColumnCount=4",
        "DestSchema=SALES",
        "DestTable=ORDERS",
        "LoadType=3",
        "UpdateKey=ID",
        "SaveToSql=0",
        "SaveToSqlFile=",
        "SqlToSqlEncoding=",
        "DestFields=ID###|AMOUNT###N/A|PLACED##dd/mm/yyyy#",
        "LoadRowsType=part",
        "LoadRows=100",
        "SkipRows=2",
        "ErrorsToAllow=10",
        "LogFile=" + dir.File("orders.log"),
    }).join("\r\n") + "\r\n";
    // UTF-8 with a byte-order mark, so that every text reads back as written.
    const QByteArray bytes = ReadFileBytes(path);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // mid(3) drops the three-byte mark checked above, so only the text after it is compared.
    EXPECT_EQ(QString::fromUtf8(bytes.mid(3)), expected);
}
