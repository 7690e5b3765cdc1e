/*
 * Wires a table creator of the factory's kind, a helper and the create-table command together,
 * runs the command and keeps the created table's name; all three are freed when Execute returns.
 */
#include "db/UNewTableCreator.h"

#include <memory>

#include "base/URttiUtil.h"
#include "db/UCreateTableCommand.h"
#include "db/UDBObjectFactory.h"
#include "db/USqlExecutor.h"
#include "db/UTableCreateHelper.h"
#include "db/UTableCreator.h"

bool TNewTableCreator::Execute(const QString& schema) {
    auto command = std::make_unique<TCreateTableCommand>();
    auto helper = std::make_unique<TTableCreateHelper>();
    // Raises when the factory's object for this kind is not a TTableCreator.
    std::unique_ptr<TTableCreator> creator(TRttiUtil::CastOrRaise<TTableCreator>(
        TDBObjectFactory::CreateTableCreator(FFactory->GetKind()), QStringLiteral("TObject")));
    creator->SetExecutor(dynamic_cast<TSqlExecutor*>(FFactory->GetSqlExecutor()));
    helper->Schema = schema;
    helper->TableName.clear();
    command->SetDictionary(FFactory->GetDictionary());
    command->SetHelper(helper.get());
    command->SetTableCreator(creator.get());
    const bool created = command->Execute(QStringList());
    // Read before the command is freed at return.
    FCreatedTableName = command->GetCreatedTableName();
    return created;
}
