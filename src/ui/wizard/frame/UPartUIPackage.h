#pragma once

#include <QString>
#include <QWidget>

#include "base/UException.h"
#include "base/UObject.h"

// Finds the controls that a controller needs in a wizard page, by their object names.
class TUIPackage : public TObject {
public:
    // Looks up every control the package needs inside the page.
    virtual void Bind(QWidget* page) = 0;
};

// A package for one part of a page. The plain part package binds nothing (a part that
// has no controls on the page).
class TPartUIPackage : public TUIPackage {
public:
    void Bind(QWidget* page) override { FPage = page; }
    QWidget* Page() const { return FPage; }

    // The control of the page with the name; a missing one raises
    // "Can not find '<name>' in '<page>'".
    template <class T = QWidget>
    static T* Required(QWidget* page, const QString& name) {
        T* control = Optional<T>(page, name);
        if (!control)
            throw Exception(QStringLiteral("Can not find '") + name + QStringLiteral("' in '") +
                            (page ? page->objectName() : QString()) + u'\'');
        return control;
    }
    // The control, or null when the page has none of that name.
    template <class T = QWidget>
    static T* Optional(QWidget* page, const QString& name) {
        return page ? page->findChild<T*>(name) : nullptr;
    }

protected:
    QWidget* FPage = nullptr;
};

// A package of another class than a controller expects raises
// "Cast Error: TPartUIPackage to <expected>, Real type: <real>".
template <class T>
T* CastPackage(TPartUIPackage* package, const char* expected) {
    if (auto* typed = dynamic_cast<T*>(package)) return typed;
    throw Exception(QStringLiteral("Cast Error: TPartUIPackage to ") + QLatin1String(expected) +
                    QStringLiteral(", Real type: ") +
                    (package ? package->ClassName() : QStringLiteral("nil")));
}
