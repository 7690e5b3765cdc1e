#include "UNewTableCreator.h"

#include <memory>

#include "UCreateTableCommand.h"
#include "UDBObjectFactory.h"
#include "URttiUtil.h"
#include "USqlExecutor.h"
#include "UTableCreateHelper.h"
#include "UTableCreator.h"

bool TNewTableCreator::Execute(const QString& schema) {
    auto command = std::make_unique<TCreateTableCommand>();
    auto helper = std::make_unique<TTableCreateHelper>();
    std::unique_ptr<TTableCreator> creator(TRttiUtil::CastOrRaise<TTableCreator>(
        TDBObjectFactory::CreateTableCreator(FFactory->GetKind()), QStringLiteral("TObject")));
    creator->SetExecutor(dynamic_cast<TSqlExecutor*>(FFactory->GetSqlExecutor()));
    helper->Schema = schema;
    helper->TableName.clear();
    command->SetDictionary(FFactory->GetDictionary());
    command->SetHelper(helper.get());
    command->SetTableCreator(creator.get());
    const bool created = command->Execute(QStringList());
    FCreatedTableName = command->GetCreatedTableName();
    return created;
}
