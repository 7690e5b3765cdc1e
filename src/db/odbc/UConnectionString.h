#pragma once

#include <QList>
#include <QPair>
#include <QString>

// Connection strings from templates such as
//   DRIVER={%DRIVER%};SERVER=%HOSTNAME%;PORT=%PORT%;DATABASE=%DATABASE%;UID=%USERNAME%;PWD=%PASSWORD%
// A value is pasted so that it can never add a keyword: as it stands when it holds no ";",
// "{", "}" and no blank at either end, otherwise in braces with every "}" doubled. Where
// the template puts braces around a placeholder itself, the value goes in with "}" doubled.

using TConnectionValues = QList<QPair<QString, QString>>;  // placeholder name (no %) -> value

// The value in the form that a connection string attribute takes.
QString QuoteConnectionValue(const QString& value);

// The template with each %NAME% of `values` replaced; other text is kept as it stands.
QString BuildConnectionString(const QString& connectionTemplate, const TConnectionValues& values);

// The connection string with the value of every PWD attribute replaced by "***", for logs.
QString MaskConnectionString(const QString& connectionString);
