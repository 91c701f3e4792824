#pragma once

class TApplication;

// Creates every window of the program in start-up order: the main window first, then the others by number,
// TForm65 last. They live until the application destroys them at exit.
void CreateAllForms(TApplication& app);
