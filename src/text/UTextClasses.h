#pragma once

// Registers the text subsystem's classes that are created by name
// ("UTxtSourceOptions.TTxtSourceOptions").
void RegisterTextClasses();
