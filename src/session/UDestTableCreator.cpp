/*
 * Builds the column proposal for a new destination table and wires the create-table command to a
 * helper and a table creator for the factory's database kind. The constructor connects the command
 * to the factory's dictionary, the helper and the creator. ProposeColumns fills the helper from
 * the source options' rebuilt sample. ShowCreateDialog passes those columns to the command, which
 * then reports the created table's name.
 */
#include "session/UDestTableCreator.h"

#include "base/UException.h"
#include "base/URttiUtil.h"
#include "base/UStrUtils.h"
#include "db/UCreateTableCommand.h"
#include "db/UDBDictionary.h"
#include "db/UDBObjectFactory.h"
#include "db/USqlExecutor.h"
#include "db/UTableCreateHelper.h"
#include "db/UTableCreator.h"
#include "db/UTableStruct.h"
#include "session/USourceOptions.h"

namespace {
// The kind's table creator, checked against the base class.
TTableCreator* CreateKindTableCreator(const QString& kind) {
    return TRttiUtil::CastOrRaise<TTableCreator>(TDBObjectFactory::CreateTableCreator(kind),
                                                 QStringLiteral("TObject"));
}
}  // namespace

TDestTableCreator::TDestTableCreator(TDBObjectFactory* factory)
    : FFactory(factory),
      FCommand(std::make_unique<TCreateTableCommand>()),
      FHelper(std::make_unique<TTableCreateHelper>()),
      FCreator(CreateKindTableCreator(factory->GetKind())) {
    // dynamic_cast yields null when the factory's executor is not a TSqlExecutor, and the creator
    // is then given null.
    FCreator->SetExecutor(dynamic_cast<TSqlExecutor*>(factory->GetSqlExecutor()));
    FCommand->SetDictionary(factory->GetDictionary());
    FCommand->SetHelper(FHelper.get());
    FCommand->SetTableCreator(FCreator.get());
}

TDestTableCreator::~TDestTableCreator() = default;

QStringList TDestTableCreator::ProposeColumns() {
    // The helper is reset on each call, so a proposal made without source options carries no table
    // or columns over from an earlier call.
    FHelper->Schema = Schema;
    FHelper->TableName.clear();
    FHelper->ColumnNames.clear();
    QStringList fieldTypes;
    if (FSourceOptions) {
        FHelper->TableName = !FSourceOptions->SourceTableName.isEmpty()
                                 ? FSourceOptions->SourceTableName
                                 : FSourceOptions->SourceName;
        // Rebuilding before SourceTable is read makes the field types and write names those of the
        // source's current settings.
        FSourceOptions->RebuildFromSample();
        if (TTableStruct* table = FSourceOptions->SourceTable()) {
            fieldTypes = table->GetFieldTypesText();
            FHelper->ColumnNames = table->WriteFieldNames;
        }
    }
    FHelper->MapFields(fieldTypes, FFactory->GetKind());
    QStringList columns = FHelper->FieldTypes;
    // Bare names are used only when mapping gave no types but the source has column names; with
    // neither, the list stays empty.
    if (columns.isEmpty() && !FHelper->ColumnNames.isEmpty()) {
        // Bare names: an empty name becomes "Field_" + its index, a taken one gets "_" + n.
        QStringList used;
        // Example: names "", "A", "A", "A" become Field_0, A, A_2, A_3, because each later "A"
        // counts up from 2 until the name is free. Each line gets the creator's DefaultType.
        for (int i = 0; i < FHelper->ColumnNames.size(); ++i) {
            QString name = FHelper->ColumnNames.at(i);
            if (name.isEmpty()) name = QStringLiteral("Field_") + QString::number(i);
            if (used.contains(name)) {
                int n = 2;
                while (used.contains(name + u'_' + QString::number(n))) ++n;
                name += u'_' + QString::number(n);
            }
            used << name;
            columns << name + u'=' + FCreator->DefaultType;
        }
    }
    return columns;
}

bool TDestTableCreator::ShowCreateDialog() {
    return FCommand->Execute(ProposeColumns());
}

QString TDestTableCreator::GetCreatedTableName() const {
    return FCommand->GetCreatedTableName();
}
