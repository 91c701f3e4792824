#pragma once
#include <QString>

// The program's version text and the date it was built, as the compiler gives it ("Feb 16 2021").
QString ProgramVersionText();
QString BuildDateText();
