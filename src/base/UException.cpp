#include "UException.h"

const char* Exception::what() const noexcept {
    if (FUtf8.empty()) FUtf8 = FMessage.toStdString();
    return FUtf8.c_str();
}

QString ExceptionMessage(const std::exception& e) {
    if (auto* own = dynamic_cast<const Exception*>(&e)) return own->Message();
    return QString::fromLocal8Bit(e.what());
}
