#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

// The controls of one part of a wizard page as a controller sees them: the view builds and
// updates them and raises one change event when the user changed something.
//
// Every handler of a control's event goes through Watch, so that it can be switched off:
// while a view writes values into its controls (loading a session, detection results) its
// events are disabled and no handler runs.
class TDataConvertView : public QObject {
    Q_OBJECT
public:
    explicit TDataConvertView(QObject* parent = nullptr) : QObject(parent) {}

    // Set by the controller.
    std::function<void(QObject* sender)> OnChange;

    // Runs handler on the control's signal unless events are disabled; the event is known
    // as control name + "." + event name.
    template <class Sender, class Signal, class Handler>
    void Watch(Sender* control, const QString& eventName, Signal signal, Handler handler) {
        if (!control) return;
        FWatched << control->objectName() + u'.' + eventName;
        connect(control, signal, this, [this, handler] {
            if (FDisabled == 0) handler();
        });
    }
    // As Watch, for a handler that takes the signal's arguments.
    template <class Sender, class Signal, class Handler>
    void WatchWith(Sender* control, const QString& eventName, Signal signal, Handler handler) {
        if (!control) return;
        FWatched << control->objectName() + u'.' + eventName;
        connect(control, signal, this, [this, handler](auto... args) {
            if (FDisabled == 0) handler(args...);
        });
    }
    // The keys of the watched events, in the order they were watched.
    const QStringList& WatchedEvents() const { return FWatched; }

    // Nested: events run again once every DisableEvents has its EnableEvents.
    void DisableEvents() { ++FDisabled; }
    void EnableEvents() {
        if (FDisabled > 0) --FDisabled;
    }
    bool EventsDisabled() const { return FDisabled > 0; }

    void FireChange(QObject* sender) {
        if (OnChange) OnChange(sender);
    }
    // True by default; a view that refuses shows its message and focuses the control.
    virtual bool ValidateView() { return true; }

private:
    QStringList FWatched;
    int FDisabled = 0;
};

// Disables a view's events for as long as it lives (a null view is allowed).
class TViewEventsOff {
public:
    explicit TViewEventsOff(TDataConvertView* view) : FView(view) {
        if (FView) FView->DisableEvents();
    }
    ~TViewEventsOff() {
        if (FView) FView->EnableEvents();
    }
    TViewEventsOff(const TViewEventsOff&) = delete;
    TViewEventsOff& operator=(const TViewEventsOff&) = delete;

private:
    TDataConvertView* FView;
};
