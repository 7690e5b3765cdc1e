#pragma once

#include "base/UObject.h"

// Base of the parsers that guess a source's read settings from its first lines.
class TReadParser : public TObject {};
