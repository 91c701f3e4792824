/*
 * Declares TTestForm, whose controls are members owned by the form, each created with the form as
 * parent and stacked in one vertical layout. Member initializers run before the constructor body,
 * so every pointer is already set when it is added to the layout.
 */
#pragma once
#include <QVBoxLayout>

#include "ui/Controls.h"
#include "ui/TForm.h"

// A small form built in code with one control of each kind the tests need.
class TTestForm : public TForm {
public:
    // The object name defaults to "TestForm", so a test that builds two forms can tell them apart.
    explicit TTestForm(TApplication& app, const QString& name = QStringLiteral("TestForm")) : TForm(app) {
        setObjectName(name);
        auto* layout = new QVBoxLayout(this);
        for (QWidget* control : std::initializer_list<QWidget*>{Edit1, Memo1, Button1, Button2, CheckBox1, ComboBox1,
                                                                ListBox1, RadioGroup1, StatusBar1})
            layout->addWidget(control);
        resize(400, 600);
    }

    TEdit* Edit1 = new TEdit(this);
    TMemo* Memo1 = new TMemo(this);
    TButton* Button1 = new TButton(this);
    TButton* Button2 = new TButton(this);
    TCheckBox* CheckBox1 = new TCheckBox(this);
    TComboBox* ComboBox1 = new TComboBox(this);
    TListBox* ListBox1 = new TListBox(this);
    TRadioGroup* RadioGroup1 = new TRadioGroup(this);
    TStatusBar* StatusBar1 = new TStatusBar(this);
};
