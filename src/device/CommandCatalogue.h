#pragma once
#include <QString>

// The commands 20h..A3h known by name, each with a display name and a template of its parameters.
// The texts are code page 1251 bytes that live for the whole run.

inline constexpr int FirstCatalogueCode = 0x20;
inline constexpr int LastCatalogueCode = 0xA3;

// The name of the code, or "Неверная команда" for a code without an entry (and any code outside 20h..A3h).
const char* CommandNameOf(int code);
// The parameter template of the code; empty for a code without an entry.
const char* CommandTemplateOf(int code);

// The same as text.
QString CommandNameText(int code);
QString CommandTemplateText(int code);
