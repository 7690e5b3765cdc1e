#pragma once

#include <QString>
#include <QStringList>
#include <vector>

struct TSqlLiteral;
class TTableStruct;

// The column a database's refusal of one row is about, for the reject log: a written column
// that the error text names, else the column whose value the error text quotes, else the
// first column whose value its declared type cannot take (a text too long, a number out of
// range). -1 when none can be told.
int FindRefusedColumn(const QString& message, const QStringList& columns,
                      const std::vector<TSqlLiteral>& literals, const TTableStruct* table);
