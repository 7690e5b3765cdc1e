/*
 * Turns a typeid name into a plain class name: it demangles with the ABI demangler, falls back to
 * the raw name when that fails, and keeps the part after the last "::".
 */
#include "base/UObject.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

QString ClassNameOf(const char* typeidName) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeidName, nullptr, nullptr, &status);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled : typeidName);
    std::free(demangled);
    // Drop any namespace qualification.
    int colon = name.lastIndexOf(QLatin1String("::"));
    if (colon >= 0) name = name.mid(colon + 2);
    return name;
}

QString TObject::ClassName() const {
    // With the virtual destructor, typeid of *this names the most derived class.
    return ClassNameOf(typeid(*this).name());
}
