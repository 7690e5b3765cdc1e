#pragma once

// Registers the session classes that are created by name (folder choice options).
void RegisterSessionClasses();
