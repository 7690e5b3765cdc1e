/*
 * Checks that the destination table creator turns the source file's sample rows into proposed
 * column types and passes them, with schema and table name, to the create-table dialog. It also
 * checks that the new table creator opens an empty design. The recording dialog is installed
 * through the command's dialog factory. It keeps what it is given in static fields and answers as
 * if the user created TARGET. Each test sets the factory back to null afterwards.
 */
#include <gtest/gtest.h>

#include "db/UCreateTableCommand.h"
#include "db/UDBObjectFactory.h"
#include "db/UNewTableCreator.h"
#include "db/UTableCreator.h"
#include "session/UDestTableCreator.h"
#include "session/UTxtSourceOptions.h"
#include "tests/common/TestSupport.h"

namespace {

// Records what the dialog is shown and answers as a user who created TARGET.
class TRecordingDialog : public TCreateTableDialog {
public:
    // Static, so the test can read what was shown without a handle on the instance the factory
    // creates.
    static inline QString Schema, TableName;
    static inline QStringList Fields;
    static inline TTableCreator* Creator = nullptr;

    void SetDictionary(TDBDictionary*) override {}
    void SetTableCreator(TTableCreator* creator) override { Creator = creator; }
    void SetSchema(const QString& schema) override { Schema = schema; }
    void SetTableName(const QString& name) override { TableName = name; }
    void SetSourceFields(const QStringList& fields) override { Fields = fields; }
    bool Execute() override { return true; }
    QString CreatedTableName() const override { return "TARGET"; }
};

}  // namespace

TEST(DestTableCreator, ProposesColumnsFromTheSourceSamplesAndShowsTheDialog) {
    TTestDir dir;
    // The first note is 300 characters, longer than the varchar(255) that name gets; note is
    // expected as blob.
    const QString data =
        dir.Write("daily orders.csv",
                  "id,name,born,at,note\r\n1,a,2014-01-02,2014-01-02 03:04:05.123," +
                      QByteArray(300, 'x') + "\r\n2,b,2014-01-03,2014-01-03 03:04:05.456,y\r\n");
    TTxtSourceOptions source;
    source.FileChoice->FileName = data;
    source.SetFileName(data);
    source.ParseOptions->EncodingName = "Auto Detect";
    source.ParseOptions->StartRow = 1;
    source.ParseOptions->Delimiter = u',';
    source.ParseOptions->HasHeader = true;
    source.ReadSourceInfo();

    TDBObjectFactory factory("DB2");
    TCreateTableCommand::DialogFactory() = [] { return new TRecordingDialog(); };
    TDestTableCreator creator(&factory);
    creator.Schema = "APP";
    creator.SetSourceOptions(&source);
    EXPECT_TRUE(creator.ShowCreateDialog());
    // Reset, so later tests do not get the recording dialog.
    TCreateTableCommand::DialogFactory() = nullptr;

    EXPECT_EQ(creator.GetCreatedTableName(), "TARGET");
    EXPECT_EQ(TRecordingDialog::Schema, "APP");
    // The file name "daily orders.csv" becomes the proposed table name: no extension, the blank as
    // an underscore, upper case.
    EXPECT_EQ(TRecordingDialog::TableName, "DAILY_ORDERS");
    EXPECT_EQ(TRecordingDialog::Creator, creator.TableCreator());
    EXPECT_EQ(TRecordingDialog::Fields, QStringList({"id=integer", "name=varchar(255)", "born=date",
                                                     "at=timestamp", "note=blob"}));
}

TEST(NewTableCreator, ShowsAnEmptyDesignAndAnswersTheCreatedTable) {
    TDBObjectFactory factory("DB2");
    TNewTableCreator creator(&factory);
    EXPECT_FALSE(creator.Execute("APP"));  // no dialog in this process: nothing is created
    TCreateTableCommand::DialogFactory() = [] { return new TRecordingDialog(); };
    // Set beforehand, so the empty check below shows the dialog was given an empty field list, not
    // left untouched.
    TRecordingDialog::Fields = {"left over"};
    EXPECT_TRUE(creator.Execute("APP"));
    TCreateTableCommand::DialogFactory() = nullptr;
    EXPECT_EQ(creator.GetCreatedTableName(), "TARGET");
    EXPECT_EQ(TRecordingDialog::TableName, "");
    EXPECT_TRUE(TRecordingDialog::Fields.isEmpty());
}
