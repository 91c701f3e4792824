#pragma once

class QWidget;

// Gives every input of a window that has no accessible name of its own the text of the label that names it
// (its buddy), without the accelerator's "&", so that a screen reader announces it. A name set in a .ui file
// or by code is kept; a name given here follows the label when its text changes. The text box of an editable
// combo box gets the combo box's name.
void NameInputsByTheirLabels(QWidget& window);
