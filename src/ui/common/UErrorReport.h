#pragma once

#include <QString>
#include <exception>
#include <utility>

// The report of an error that reached the user interface: logged at error level to the
// "Global" logger, then shown in the exception report (through the message service).
void ReportException(const QString& message);
void ReportException(const std::exception& e);

// Runs a slot's body; an error escaping it is reported instead of reaching the message
// loop. Every slot that calls the core runs its body through this.
template <class F>
void Guarded(F&& body) {
    try {
        std::forward<F>(body)();
    } catch (const std::exception& e) {
        ReportException(e);
    }
}
