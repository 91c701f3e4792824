#pragma once
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <vector>

// The small text files in which the server windows keep their settings: one value per line, code page 1251,
// no header; the order of the lines alone says which value is which, and each window has its own order.
namespace ServerSettingsFile {

// How a line is read back.
enum class Line {
    FirstCheckBox,  // a check box at the start of a file: checked unless the line begins with "0"
    Value,          // an address or a number: at most 29 characters, the rest of a longer line is the next line
    DnsName,        // at most 999 characters, the rest likewise
    LastCheckBox,   // the use-name box at the end: at most 999 characters, checked when its leading integer is not 0
};

// A value to write and the name of the control it comes from (for the message when it cannot be written).
struct Value {
    QString Control;
    QString Text;
};

// A check box as a line.
QString CheckBoxLine(bool checked);

// Writes the values as the file's lines, each ended by CR LF, replacing any file of that name. The file is
// written whole or not at all. Returns the message to show, empty when the file was written.
QString Save(const QString& path, const std::vector<Value>& lines);

// What a load found: the values in the layout's order (the line end removed), as many as the file held, or
// the message to show (and no values) when the file cannot be used.
struct Loaded {
    QStringList Values;
    QString Error;
};

// Reads a file by its layout. The file may end after `required` lines; a file that ends earlier is refused.
Loaded Load(const QString& path, const std::vector<Line>& layout, int required);
// The same for the file's bytes (CR LF or LF line ends).
Loaded Parse(QByteArrayView bytes, const std::vector<Line>& layout, int required);

// The state a check-box line gives its box.
bool FirstCheckBoxChecked(const QString& line);
bool LastCheckBoxChecked(const QString& line);

}  // namespace ServerSettingsFile
