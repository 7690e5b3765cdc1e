#pragma once

#include <QString>
#include <memory>

class TConvertSession;
class TConvertTypeOptions;
class TDestSetOptions;
class TItemMapOptions;
class TSourceSetOptions;

// What a session needs of the factory that made it: the options objects of its convert
// type, the convert type of a file extension, and a new session. The session object
// factory is one; a session knows it only through this, so that neither unit needs the
// other's header.
class TConvertSessionPartsFactory {
public:
    virtual ~TConvertSessionPartsFactory() = default;

    virtual TSourceSetOptions* NewSourceSetOptions(const TConvertTypeOptions& options) = 0;
    virtual TDestSetOptions* NewDestSetOptions(const TConvertTypeOptions& options) = 0;
    virtual TItemMapOptions* NewItemMapOptions(const TConvertTypeOptions& options) = 0;
    // Empty when not registered.
    virtual QString GetConvertTypeByExt(const QString& extWithPoint) const = 0;
    // A new session on the options (owned by it from now on).
    virtual std::unique_ptr<TConvertSession> CreateSession(TConvertTypeOptions* options) = 0;
};
