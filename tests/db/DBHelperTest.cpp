/*
 * Unit tests of the database helper layer, run without a server: quoting, qualifying and escaping
 * names and text, parameter names, null and blank value texts, mapping between kinds and provider
 * names, connection descriptions, and the SQL texts that DB2 builds. The object factory builds
 * helper, connection and dictionary classes from a kind name. The dictionary is picked from the
 * connection's provider name, so a connection must be created before its dictionary. Each test
 * builds its own objects, so no state is shared between tests.
 */
#include <gtest/gtest.h>

#include <memory>

#include "base/UException.h"
#include "db/UDBDictionary.h"
#include "db/UDBHelper.h"
#include "db/UDBObjectFactory.h"
#include "db/db2/UDB2DBDictionary.h"
#include "db/db2/UDB2DBHelper.h"
#include "db/odbc/UUniConnection.h"

namespace {

TEST(DB2DBHelperTest, QuotesNamesOnceAndQualifiesTrimmedNames) {
    TDB2DBHelper helper;
    EXPECT_EQ(helper.QuoteName(QStringLiteral("ORDERS")), QStringLiteral("\"ORDERS\""));
    // Quoting is idempotent: a name already wrapped in double quotes comes back unchanged, not as
    // "\"\"ORDERS\"\"".
    EXPECT_EQ(helper.QuoteName(helper.QuoteName(QStringLiteral("ORDERS"))),
              QStringLiteral("\"ORDERS\""));
    // Each part is trimmed before it is quoted, so " APP " and " T1 " lose their spaces before
    // they are joined with a dot.
    EXPECT_EQ(helper.QualifiedName(QStringLiteral(" APP "), QStringLiteral(" T1 ")),
              QStringLiteral("\"APP\".\"T1\""));
    // A schema of only spaces is treated as absent, so the dot is dropped as well and only the
    // quoted table is left.
    EXPECT_EQ(helper.QualifiedName(QStringLiteral("  "), QStringLiteral("T1")),
              QStringLiteral("\"T1\""));
    // DB2 limits rows by appending a fetch-first clause to the statement rather than wrapping it
    // in a subquery.
    EXPECT_EQ(helper.LimitRows(QStringLiteral("select * from t"), 100),
              QStringLiteral("select * from t fetch first 100 rows only"));
    // Every single quote is doubled, including ones that are already doubled: "''s" becomes
    // "''''s". Unlike QuoteName, escaping twice is therefore not idempotent.
    EXPECT_EQ(helper.EscapeText(QStringLiteral("O'Brien''s")), QStringLiteral("O''Brien''''s"));
    EXPECT_EQ(helper.GetStringToDateFunction(ftDateTime), QStringLiteral("TIMESTAMP_FORMAT"));
    EXPECT_EQ(helper.GetTestSql(), QStringLiteral("select current time from (values 1) as test"));
    // The placeholder is the name with a colon in front; the empty second argument adds nothing.
    EXPECT_EQ(helper.GetParamPlaceholder(QStringLiteral("p_a_0"), QString()),
              QStringLiteral(":p_a_0"));
}

// Every kind that quotes names quotes a name holding a double quote too (the quote doubled),
// and leaves a name that is already quoted as it is.
TEST(DBHelperTest, NamesHoldingDoubleQuotesAreQuotedByEveryKind) {
    // Each case pairs a raw name with its expected quoted form. "\"a\"b\"" starts and ends with a
    // quote, but its inner quote is not doubled, so it does not count as already quoted: all three
    // quotes are doubled and the whole name is wrapped. A lone quote likewise becomes two quotes
    // inside the outer pair.
    const struct {
        const char* name;
        const char* quoted;
    } cases[] = {
        {"ORDERS", "\"ORDERS\""},
        {"\"ORDERS\"", "\"ORDERS\""},
        {"a\"b", "\"a\"\"b\""},
        {"\"a\"\"b\"", "\"a\"\"b\""},
        {"x\" from t; drop table t; --", "\"x\"\" from t; drop table t; --\""},
        {"\"a\"b\"", "\"\"\"a\"\"b\"\"\""},
        {"\"", "\"\"\"\""},
    };
    // The same expectations must hold for every helper that the factory builds for these three
    // kinds.
    for (const char* kind : {"DB2", "Postgres", "Sqlite"}) {
        std::unique_ptr<TDBHelper> helper(TDBObjectFactory::CreateDBHelper(QLatin1String(kind)));
        ASSERT_NE(helper, nullptr) << kind;
        for (const auto& c : cases) {
            const QString quoted = helper->QuoteName(QString::fromUtf8(c.name));
            EXPECT_EQ(quoted, QString::fromUtf8(c.quoted)) << kind << " " << c.name;
            // Quoting the result again must change nothing, even where the input was not already a
            // valid quoted name.
            EXPECT_EQ(helper->QuoteName(quoted), quoted) << kind << " " << c.name;
        }
    }
}

// DB2 takes no untyped parameter marker in the VALUES of a MERGE and no qualified column
// in its SET: every value is typed by its column (texts as the longest VARCHAR, so that a
// value too long for its column is refused by the column and never cut by the cast).
TEST(DB2DBHelperTest, MergeTextHasTypedValuesAndPlainSetColumns) {
    TDB2DBHelper helper;
    const QString sql =
        helper.GetMergeSql(QStringLiteral("APP"), QStringLiteral("T"),
                           {helper.TypedValue(QStringLiteral(":p_id_0"), QStringLiteral("INTEGER")),
                            helper.TypedValue(QStringLiteral(":p_nm_0"), QStringLiteral("VARCHAR(40)"))},
                           {QStringLiteral("ID"), QStringLiteral("NM")}, QStringLiteral("ID"));
    // Statement lines are joined by CR LF. The ON clause compares the key column of tab and merge.
    // The SET list repeats the key column and names columns without a table prefix. VARCHAR(40) is
    // widened to VARCHAR(32672) in the cast.
    EXPECT_EQ(sql, QStringLiteral("MERGE INTO \"APP\".\"T\" AS tab\r\n"
                                  "USING (VALUES\r\n"
                                  "\t(CAST(:p_id_0 AS INTEGER),CAST(:p_nm_0 AS VARCHAR(32672)))\r\n"
                                  ") AS merge (\"ID\",\"NM\")\r\n"
                                  "ON tab.\"ID\" = merge.\"ID\"\r\n"
                                  "WHEN MATCHED THEN\r\n"
                                  "\tUPDATE SET \"ID\"=merge.\"ID\",\"NM\"=merge.\"NM\"\r\n"
                                  "WHEN NOT MATCHED THEN\r\n"
                                  "\tINSERT (\"ID\",\"NM\")\r\n"
                                  "\tVALUES (merge.\"ID\",merge.\"NM\")"));
    // Character types are widened to their maximum length: char and varchar become VARCHAR(32672)
    // and VARGRAPHIC becomes 16336. CLOB and BLOB become 2G whatever their declared size. Decimal
    // and DATE keep their text as written, letter case included. An empty type leaves the value
    // without a cast.
    const struct {
        const char *Type, *Typed;
    } types[] = {{"decimal(12,2)", "CAST(x AS decimal(12,2))"},
                 {"DATE", "CAST(x AS DATE)"},
                 {"char(3)", "CAST(x AS VARCHAR(32672))"},
                 {"VARGRAPHIC(20)", "CAST(x AS VARGRAPHIC(16336))"},
                 {"CLOB", "CAST(x AS CLOB(2G))"},
                 {"BLOB(1M)", "CAST(x AS BLOB(2G))"},
                 {"", "x"}};
    for (const auto& t : types)
        EXPECT_EQ(helper.TypedValue(QStringLiteral("x"), QLatin1String(t.Type)),
                  QLatin1String(t.Typed))
            << t.Type;
}

TEST(DBHelperTest, ParamNamesAreCleanedCutAndNumbered) {
    struct Case {
        QString Column, Expected;
    } cases[] = {
        {QStringLiteral("order id"), QStringLiteral("p_order_id_0")},
        {QStringLiteral("a.b-c:d\"e\\f?g|h`i~j!k@l#m"),
         QStringLiteral("p_a_b_c_d_e_f_g_h_i_j_k_l_m_0")},
        {QStringLiteral("x$%^&*()[]<>'y"), QStringLiteral("p_x____________y_0")},
        {QStringLiteral("line\r\nbreak"), QStringLiteral("p_linebreak_0")},
        // Nothing but letters, digits and "_" of ASCII, whatever the column is called.
        {QStringLiteral("name;drop table t;--"), QStringLiteral("p_name_drop_table_t____0")},
        {QStringLiteral("a,b=c+d{e}\tf"), QStringLiteral("p_a_b_c_d_e__f_0")},
        {QStringLiteral("Gr\u00f6\u00dfe\u00a0kg"), QStringLiteral("p_Gr__e_kg_0")},
        {QStringLiteral("kg/m2 value"), QStringLiteral("p_kg_0")},
        {QString(40, u'c'), QStringLiteral("p_") + QString(26, u'c') + QStringLiteral("_0")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParamNameOf(c.Column), c.Expected) << c.Column.toStdString();
    // A 40-character column is cut so that the name stays within 30 characters: "p_" plus 26
    // characters plus "_0" is 30.
    EXPECT_EQ(ParamNameOf(QString(40, u'c')).size(), 30);

    // A taken name moves on: a short one gets "_001"; a long one counts up after its head.
    const QString head = QStringLiteral("p_") + QString(24, u'c');
    // A taken short name gets "_001" appended.
    EXPECT_EQ(NextParamName(QStringLiteral("p_id_0")), QStringLiteral("p_id_0_001"));
    // A name already at 30 characters replaces its last four characters ("cc_0") with "_001", so
    // it stays at 30: 26 + 4.
    EXPECT_EQ(NextParamName(head + QStringLiteral("cc_0")), head + QStringLiteral("_001"));
    EXPECT_EQ(NextParamName(head + QStringLiteral("_001")), head + QStringLiteral("_002"));
    // The counter is three digits wide and carries over, so "_009" becomes "_010".
    EXPECT_EQ(NextParamName(head + QStringLiteral("_009")), head + QStringLiteral("_010"));
}

TEST(DBHelperTest, NullAndBlankValueTexts) {
    // Only lowercase "null" and "(null)" count as null texts. The check is case-sensitive, and an
    // empty text is not null.
    for (const char* text : {"null", "(null)"})
        EXPECT_TRUE(IsNullText(QLatin1String(text))) << text;
    for (const char* text : {"NULL", "Null", "", "nil"})
        EXPECT_FALSE(IsNullText(QLatin1String(text))) << text;
    // An empty text counts as blank but not as null. A single space, "---", "NA" and "0" do not
    // count as blank.
    for (const char* text : {"", "-", "--", "N/A", "n/a"})
        EXPECT_TRUE(IsBlankValue(QLatin1String(text))) << text;
    for (const char* text : {" ", "---", "NA", "0"})
        EXPECT_FALSE(IsBlankValue(QLatin1String(text))) << text;
}

TEST(DBHelperTest, KindTextsAndConnectionDescription) {
    EXPECT_EQ(KindOfProviderName(QStringLiteral("PostgreSQL")), QStringLiteral("Postgres"));
    // Both PostgreSQL provider names map to the Postgres kind; the reverse mapping gives back
    // plain "PostgreSQL".
    EXPECT_EQ(KindOfProviderName(QStringLiteral("PostgreSQL Unicode")), QStringLiteral("Postgres"));
    EXPECT_EQ(KindOfProviderName(QStringLiteral("DB2")), QStringLiteral("DB2"));
    EXPECT_EQ(ProviderNameOfKind(QStringLiteral("Postgres")), QStringLiteral("PostgreSQL"));
    EXPECT_EQ(ProviderNameOfKind(QStringLiteral("DB2")), QStringLiteral("DB2"));
    // A kind that is not registered is its own provider name, and the other way round.
    EXPECT_EQ(KindOfProviderName(QStringLiteral("SQL Server")), QStringLiteral("SQL Server"));
    EXPECT_EQ(ProviderNameOfKind(QStringLiteral("MsSql")), QStringLiteral("MsSql"));

    TUniConnection connection;
    connection.Database = QStringLiteral("SAMPLE");
    // With only a database set, the description is just the database name.
    EXPECT_EQ(ConnectionDescription(&connection), QStringLiteral("SAMPLE"));
    connection.Username = QStringLiteral("db2inst1");
    connection.Server = QStringLiteral("host");
    connection.Port = 50000;
    // Once user, server and port are set, the description has the form user@server:port:database.
    EXPECT_EQ(ConnectionDescription(&connection), QStringLiteral("db2inst1@host:50000:SAMPLE"));
    connection.Database.clear();
    // An empty database drops the last colon part.
    EXPECT_EQ(ConnectionDescription(&connection), QStringLiteral("db2inst1@host:50000"));
}

TEST(DBObjectFactoryTest, CreatesKindClassesByNameAndNamesMissingOnes) {
    std::unique_ptr<TDBHelper> helper(TDBObjectFactory::CreateDBHelper(QStringLiteral("DB2")));
    EXPECT_EQ(helper->ClassName(), QStringLiteral("TDB2DBHelper"));
    std::unique_ptr<TUniConnection> connection(
        TDBObjectFactory::CreateConnection(QStringLiteral("DB2")));
    EXPECT_EQ(connection->ProviderName, QStringLiteral("DB2"));
    // The dictionary class follows the connection's ProviderName, which the factory set to "DB2".
    std::unique_ptr<TDBDictionary> dictionary(TDBObjectFactory::CreateDictionary(connection.get()));
    EXPECT_EQ(dictionary->ClassName(), QStringLiteral("TDB2DBDictionary"));
    EXPECT_EQ(dictionary->GetSelectSql(QStringLiteral("S"), QStringLiteral("T")),
              QStringLiteral("select * from \"S\".\"T\""));
    // An empty schema gives an unqualified, quoted table name.
    EXPECT_EQ(dictionary->GetCountSql(QString(), QStringLiteral("T")),
              QStringLiteral("select count(1) from \"T\""));
    EXPECT_EQ(dictionary->GetDropTableSql(QStringLiteral("S"), QStringLiteral("T")),
              QStringLiteral("drop table \"S\".\"T\""));
    EXPECT_TRUE(dictionary->SupportsSchemas());
    try {
        // An unknown kind throws; FAIL is reached only if creation wrongly succeeds. The message
        // names the unit and class that were looked up for the kind.
        delete TDBObjectFactory::CreateDBHelper(QStringLiteral("Informix"));
        FAIL() << "created";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Can not find class type: UInformixDBHelper.TInformixDBHelper"));
    }
}

// With true, the result is the text used for table information; with false, it is the text used
// for field types. Both are lowercased, and decimal and numeric get (precision,scale). A varchar
// length of -1 becomes MAX only in the information text. varchar2 keeps its length only in the
// information text. CLOB and TIMESTAMP lengths are dropped in both.
TEST(DBDictionaryTest, ColumnTypeTexts) {
    struct Case {
        const char *Type, *Length, *Precision, *Scale, *ForInfo, *ForFieldTypes;
    } cases[] = {
        {"DECIMAL", "", "10", "2", "decimal(10,2)", "decimal(10,2)"},
        {"numeric", "", "18", "0", "numeric(18,0)", "numeric(18,0)"},
        {"VARCHAR", "-1", "", "", "varchar(MAX)", "varchar(-1)"},
        {"VARCHAR", "40", "", "", "varchar(40)", "varchar(40)"},
        {"varchar2", "12", "", "", "varchar2(12)", "varchar2"},
        {"VARGRAPHIC", "20", "", "", "vargraphic(20)", "vargraphic(20)"},
        {"CHAR", "3", "", "", "char(3)", "char(3)"},
        {"CLOB", "1048576", "", "", "clob", "clob"},
        {"TIMESTAMP", "26", "", "", "timestamp", "timestamp"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColumnTypeText(QLatin1String(c.Type), QLatin1String(c.Length),
                                 QLatin1String(c.Precision), QLatin1String(c.Scale), true),
                  QLatin1String(c.ForInfo));
        EXPECT_EQ(ColumnTypeText(QLatin1String(c.Type), QLatin1String(c.Length),
                                 QLatin1String(c.Precision), QLatin1String(c.Scale), false),
                  QLatin1String(c.ForFieldTypes));
    }
}

// The key and generated-column query binds schema and table; a name never becomes SQL text.
TEST(DB2DBDictionaryTest, ConstraintsQueryBindsSchemaAndTable) {
    // With true, both schema and table are filtered as named parameters. With false, only the
    // table filter is kept. Rows come back in column order (COLNO).
    EXPECT_EQ(
        TDB2DBDictionary::ConstraintsSql(true),
        QStringLiteral(
            "SELECT COLNAME, KEYSEQ, GENERATED FROM syscat.COLUMNS WHERE tabschema=:tabschema "
            "and tabname=:tabname ORDER BY COLNO"));
    EXPECT_EQ(TDB2DBDictionary::ConstraintsSql(false),
              QStringLiteral("SELECT COLNAME, KEYSEQ, GENERATED FROM syscat.COLUMNS WHERE "
                             "tabname=:tabname ORDER BY COLNO"));
}

}  // namespace
