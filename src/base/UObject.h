#pragma once

#include <QString>

// Root of the classes that are created by name (class registry) or that describe
// themselves by class name in messages.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = default;
    TObject& operator=(const TObject&) = default;
    virtual ~TObject() = default;

    // The class name of the most derived type, as written in the source ("TTxtReader").
    QString ClassName() const;
};

// The unqualified class name of a C++ type name from typeid.
QString ClassNameOf(const char* typeidName);
