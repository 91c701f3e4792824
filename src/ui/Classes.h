#pragma once
#include <QString>
#include <QStringList>

// A list of text lines as the controls expose it (ListBox1->Items, Memo1->Lines, ComboBox1->Items,
// RadioGroup1->Items) and a free-standing list (TStringList).
class TStrings {
public:
    TStrings() = default;
    virtual ~TStrings() = default;
    TStrings(const TStrings&) = delete;
    TStrings& operator=(const TStrings&) = delete;

    virtual int Count() const = 0;
    // The line at index; EStringListError "List index out of bounds (N)" outside 0..Count()-1.
    virtual QString Strings(int index) const = 0;
    virtual void SetStrings(int index, const QString& text) = 0;
    // Inserts before index (0..Count()).
    virtual void Insert(int index, const QString& text) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    // Replaces every line at once.
    virtual void Assign(const QStringList& lines);

    int Add(const QString& text);  // the new line's index
    void AddStrings(const QStringList& lines);
    // The first line equal to text ignoring case, or -1.
    int IndexOf(const QString& text) const;
    // Every line followed by "\r\n".
    QString Text() const;
    // Splits at "\r\n", "\n" or "\r"; a final line break adds no empty line.
    void SetText(const QString& text);
    QStringList ToStringList() const;
    QString operator[](int index) const { return Strings(index); }

protected:
    // Raises EStringListError unless 0 <= index < limit.
    static void CheckIndex(int index, int limit);
};

class TStringList : public TStrings {
public:
    TStringList() = default;
    int Count() const override { return static_cast<int>(lines_.size()); }
    QString Strings(int index) const override;
    void SetStrings(int index, const QString& text) override;
    void Insert(int index, const QString& text) override;
    void Delete(int index) override;
    void Clear() override { lines_.clear(); }
    void Assign(const QStringList& lines) override { lines_ = lines; }

private:
    QStringList lines_;
};
