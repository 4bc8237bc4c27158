#pragma once

#include <QString>
#include <QWidget>

#include <initializer_list>
#include <string_view>

class QLabel;

namespace kestrune {

class CommandButton;
class ScriptBox;

// A button as a layout gives it: name, caption, position and size in twips.
struct ButtonPlace {
    std::string_view name;
    std::u16string_view caption;
    int left, top, width, height;
};

inline QString qstr(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}
inline QString qstr(std::string_view s)
{
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}
// A QString's text as the script assembly takes it, without a copy.
inline std::u16string_view textView(const QString &s)
{
    return {reinterpret_cast<const char16_t *>(s.utf16()), std::size_t(s.size())};
}

// Sets caption, client size and name of a top-level window.
void setUpWindow(QWidget *window, const QString &caption, int widthTwips, int heightTwips);

CommandButton *addButton(QWidget *parent, const ButtonPlace &place);

// Labels are 255 twips high. A width of 0 leaves it to fitLabels.
inline constexpr int labelHeight = 255;
inline constexpr int fieldHeight = 285;
QLabel *addLabel(QWidget *parent, const QString &name, const QString &caption,
                 int left, int top, int width = 0, int height = labelHeight);

// A label whose text wraps at word boundaries inside its fixed box, from
// the top-left.
QLabel *addNote(QWidget *parent, const QString &name, const QString &text,
                int left, int top, int width, int height);

// A script box, named for screen readers by what it holds.
ScriptBox *addScriptBox(QWidget *parent, const QString &name, const QString &holds,
                        int left, int top, int width, int height);

// Fits every label that was given no width of its own (width 0) into its
// row: from its left edge to the next control on its right, or to the edge
// of its parent. A control that reaches over the label's left edge pushes
// the caption clear of it with an indent, so nothing covers a caption.
void fitLabels(QWidget *window);

// Orders controls by the number their names end in (Text2 before Text10).
void sortByNumber(QList<QWidget *> &controls);

// Makes the Tab key visit the widgets in this order.
void chainTabOrder(std::initializer_list<QWidget *> order);
void chainTabOrder(const QList<QWidget *> &order);

// The child of this name, which must exist.
template<typename T = QWidget>
T *child(const QWidget *parent, const QString &name)
{
    T *found = parent->findChild<T *>(name);
    Q_ASSERT_X(found, "child", qPrintable(name));
    return found;
}

} // namespace kestrune
