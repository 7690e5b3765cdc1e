#pragma once

// Registers the value-format classes that are created by name.
void RegisterFormatsClasses();
