#include "support/layout.h"

#include "support/expected.h"
#include "support/forms.h"

namespace kestrune::expected {

namespace {

constexpr int label = 255; // the height of a row's label
constexpr int field = 285; // the height of a single-line field

constexpr Qt::Alignment leftMiddle = Qt::AlignLeft | Qt::AlignVCenter;

// A key label at the left edge, its field to the right.
QList<Control> row(const QString &labelName, const QString &key, int top, const QString &fieldName, int fieldLeft,
                   int fieldWidth)
{
    return {caption(labelName, key, 0, top), textField(fieldName, fieldLeft, top, fieldWidth)};
}

// An item window's first row: "[ITEMDEF " and its field, and the closing
// "]" after the field.
QList<Control> itemHead(int fieldLeft, int fieldWidth, int bracketLeft)
{
    return row("Label1", "[ITEMDEF ", 0, "Text1", fieldLeft, fieldWidth) + QList<Control>{caption("Label2", "]", bracketLeft, 0)};
}

// An item window's three buttons: Make Script and Cancel side by side, each
// WIDTH x HEIGHT, and Exit under them, as wide as EXITWIDTH.
QList<Control> itemButtons(int top, int width, int height, int cancelLeft, int exitTop, int exitWidth)
{
    return {button("Command1", "Make Script", 0, top, width, height),
            button("Command2", "Cancel", cancelLeft, top, width, height),
            button("Command3", "Exit", 0, exitTop, exitWidth, height)};
}

// A window made of parts: every control of its form.
Layout formLayout(const Form &form, const char *name, const QString &title)
{
    return {form.id, name, title, form.width, form.height(), form.controls()};
}

// The About window's labels: Arial, in sizes given in points, turned into
// pixels at 96 dots per inch.
Control aboutLabel(const QString &name, int left, int top, int width, int height, Qt::Alignment alignment,
                   int pixelSize, bool bold = false, bool shrinks = false)
{
    Control c = caption(name, aboutLabels.value(name), left, top, width, height);
    c.alignment = alignment;
    c.font = {QStringLiteral("Arial"), pixelSize, bold, shrinks};
    return c;
}

// Every window but the About window: an ordinary resizable window with
// minimize, maximize and close in its title bar, in the taskbar, modeless.
// The About window: a fixed dialog with a title and no title-bar control,
// out of the taskbar. On X11 the window manager and on Windows Windows
// itself draw the title bar from these hints alike; Qt's native Wayland
// platform would draw all three controls in a title bar of its own, so
// there it has none.
constexpr WindowKind ordinary{};
constexpr WindowKind aboutKind{true, true, false, false, false, false, false, false, false};
constexpr WindowKind aboutOnNativeWayland{true, false, false, false, false, false, false, false, false};

} // namespace

Control button(const QString &name, const QString &caption, int left, int top, int width, int height)
{
    Control c{name, left, top, width, height, Kind::Button, caption};
    c.takesFocus = true;
    return c;
}

// A caption on one line, from the left, in the middle of its height.
Control caption(const QString &name, const QString &text, int left, int top, int width, int height)
{
    return {name, left, top, width, height, Kind::Label, text, leftMiddle};
}

// A note: its text wraps at word boundaries inside its box, from the top.
Control note(const QString &name, const QString &text, int left, int top, int width, int height)
{
    Control c{name, left, top, width, height, Kind::Label, text, Qt::AlignLeft | Qt::AlignTop};
    c.wraps = true;
    return c;
}

Control textField(const QString &name, int left, int top, int width, const QString &initial)
{
    Control c{name, left, top, width, field, Kind::Field, initial, leftMiddle};
    c.takesFocus = true;
    return c;
}

// A script box: empty, wrapping its long lines, in the style's sunken panel.
Control scriptBox(const QString &name, int left, int top, int width, int height)
{
    Control c{name, left, top, width, height, Kind::ScriptBox};
    c.wraps = true;
    c.takesFocus = true;
    c.shape = Shape::StyledPanel;
    c.shadow = Shadow::Sunken;
    c.lineWidth = 1;
    return c;
}

Font programFont()
{
    Font font{QStringLiteral("Liberation Sans"), 10};
#ifdef Q_OS_WIN
    font.verticalHintingOnly = true;
#endif
    return font;
}

const QList<Layout> &layouts()
{
    static const QList<Layout> all{
        {WindowId::MainMenu, "Form1", "Kestrune v0.2", 3255, 1800,
         {button("Command1", "Armour", 0, 0, 1095, 615),
          button("Command2", "Weapons", 1080, 0, 1095, 615),
          button("Command3", "Potions", 2160, 0, 1095, 615),
          button("Command4", "Items", 0, 600, 1095, 615),
          button("Command5", "Advanced", 1080, 600, 1095, 615),
          button("Command6", "Animals", 2160, 600, 1095, 615),
          button("Command7", "Info", 0, 1200, 1095, 615),
          button("Command8", "Help", 1080, 1200, 1095, 615),
          button("Command9", "Exit", 2160, 1200, 1095, 615)}},

        {WindowId::Armour, "Form2", "Armour", 2220, 5070,
         itemHead(1080, 1095, 2160)
             + row("Label4", "ID=", 360, "Text2", 1080, 1095) + row("Label3", "NAME=", 720, "Text3", 1080, 1095)
             + row("Label5", "REQSTR=", 1080, "Text4", 1080, 1095)
             + row("Label6", "WEIGHT=", 1440, "Text5", 1080, 1095)
             + QList<Control>{caption("Label7", "ON=@CREATE", 600, 1920)}
             + row("Label8", "COLOR=", 2280, "Text6", 1080, 1095)
             + row("Label9", "HITPOINTS=", 2640, "Text7", 1080, 1095)
             + row("Label10", "CATEGORY=", 3240, "Text8", 1200, 975)
             + row("Label11", "SUBSECTION=", 3600, "Text9", 1200, 975)
             + row("Label12", "DESCRIPTION=", 3960, "Text10", 1200, 975)
             + itemButtons(4320, 1095, 375, 1080, 4680, 2175)},

        {WindowId::Weapons, "Form3", "Weapons", 2430, 5310,
         itemHead(1080, 1215, 2280)
             + row("Label3", "DEFNAME=", 360, "Text2", 1080, 1215) + row("Label4", "ID=", 720, "Text3", 1080, 1215)
             + row("Label5", "NAME=", 1080, "Text4", 1080, 1215)
             + row("Label6", "RESOURCES=", 1440, "Text5", 1080, 1215)
             + QList<Control>{caption("Label7", "ON=@CREATE", 720, 1800)}
             + row("Label8", "HITPOINTS={", 2160, "Text6", 1080, 375)
             + QList<Control>{textField("Text7", 1560, 2160, 375), caption("Label9", "}", 1920, 2160)}
             + row("Label10", "COLOR=", 2520, "Text8", 1080, 1215)
             + row("Label11", "DAMAGE={", 2880, "Text9", 1080, 375)
             + QList<Control>{textField("Text10", 1560, 2880, 375), caption("Label12", "}", 1920, 2880)}
             + row("Label13", "CATEGORY=", 3240, "Text11", 1200, 1095)
             + row("Label14", "SUBSECTION=", 3600, "Text12", 1200, 1095)
             + row("Label15", "DESCRIPTION=", 3960, "Text13", 1200, 1095)
             + itemButtons(4320, 1215, 495, 1200, 4800, 2415)},

        {WindowId::Potions, "Form4", "Potions", 2175, 4605,
         itemHead(960, 1095, 2040)
             + row("Label3", "ID=", 360, "Text2", 960, 1095) + row("Label4", "NAME=", 720, "Text3", 960, 1095)
             + QList<Control>{caption("Label5", "TYPE=T_POTION", 480, 1080)}
             + row("Label6", "TDATA1=", 1440, "Text4", 960, 1095)
             + row("Label7", "RESOURCES=", 1800, "Text5", 1200, 975)
             + row("Label8", "SKILLMAKE=", 2160, "Text6", 1080, 1095)
             + QList<Control>{caption("Label9", "ON=@CREATE", 480, 2520)}
             + row("Label10", "MORE1=", 2880, "Text7", 840, 1215)
             + row("Label11", "MORE2={", 3240, "Text8", 840, 375)
             + QList<Control>{textField("Text9", 1320, 3240, 375), caption("Label12", "}", 1680, 3240)}
             + itemButtons(3600, 1095, 495, 1080, 4080, 2175)},

        {WindowId::Help, "Form5", "Help", 4680, 3090, {note("Label1", helpNote, 0, 0, 4575, 3015)}},

        {WindowId::Items, "Form6", "Items", 2415, 4215,
         itemHead(1080, 1215, 2280)
             + row("Label4", "ID=", 360, "Text2", 1080, 1215) + row("Label3", "DEFNAME=", 720, "Text3", 1080, 1215)
             + row("Label5", "RESOURCES=", 1080, "Text4", 1080, 1215)
             + row("Label6", "SKILLMAKE=", 1440, "Text5", 1080, 1215)
             + row("Label7", "WEIGHT=", 1800, "Text6", 1080, 1215)
             + row("Label8", "CATEGORY=", 2160, "Text7", 1080, 1215)
             + row("Label9", "SUBSECTION=", 2520, "Text8", 1080, 1215)
             + row("Label10", "DESCRIPTION=", 2880, "Text9", 1200, 1095)
             + itemButtons(3240, 1215, 495, 1200, 3720, 2415)},

        // Made of parts of rows: support/forms.cpp.
        formLayout(advancedForm(), "Form7", "Advanced"),

        {WindowId::HowTo, "Form8", "How To..........", 5055, 6015,
         {note("Label1", howToNote, 0, 0, 5055, 975),
          scriptBox("Text1", 0, 1560, 5055, 3975),
          button("Command8", "EMOTE", 0, 1080, 735, 375),
          button("Command9", "CONSUME", 720, 1080, 975, 375),
          button("Command10", "COLOR", 1680, 1080, 735, 375),
          button("Command11", "ATTR", 2400, 1080, 615, 375),
          button("Command12", "GO", 3000, 1080, 375, 375),
          button("Command13", "FLAGS", 3360, 1080, 735, 375),
          button("Command14", "MOVE", 4080, 1080, 615, 375),
          button("Command15", ".", 4680, 1080, 375, 375),
          button("Command1", "SRC", 0, 5640, 495, 375),
          button("Command2", "SAY", 480, 5640, 495, 375),
          button("Command3", "ACT", 960, 5640, 495, 375),
          button("Command4", "SYSMESSAGE", 1440, 5640, 1215, 375),
          button("Command5", "NEWITEM", 2640, 5640, 975, 375),
          button("Command6", "EQUIP", 3600, 5640, 615, 375),
          button("Command7", "BOUNCE", 4200, 5640, 855, 375)}},

        formLayout(characterForm(), "Form9", "Humans & Animals"),

        // Opened by the Armour window's Make Script, every field empty.
        {WindowId::Display, "Form10", "Display", 3855, 5280,
         {[] {
              Control box = scriptBox("Text1", 0, 0, 3855, 4215);
              box.text = fillIn(armourLines, [](int) { return QString(); });
              return box;
          }(),
          button("Command1", "Make Another Script", 0, 4320, 1935, 495),
          button("Command2", "Clear", 1920, 4320, 1935, 495),
          button("Command3", "Exit", 0, 4800, 3855, 495)}},

        // Frame1 stands in the window, the rest inside Frame1. The title
        // keeps its width and takes the height of its text; the platform and
        // version lines size themselves to their text from their right edge,
        // which tst_info holds against the layout.
        {WindowId::About, "frmSplash", "Info", 7380, 4665,
         {{"Frame1", 150, 0, 7080, 4515, Kind::Frame, {}, {}, false, false, Shape::Box, Shadow::Sunken, 1},
          {"Picture1", 120, 240, 4575, 4215, Kind::Picture, {}, {}, false, true, Shape::Panel, Shadow::Sunken, 1},
          [] {
              Control title = aboutLabel("lblProductName", 4920, 360, 1965, open, Qt::AlignLeft | Qt::AlignTop, 43,
                                         true, true);
              title.wraps = true;
              return title;
          }(),
          aboutLabel("lblPlatform", open, 1080, open, open, Qt::AlignRight | Qt::AlignVCenter, 21, true, true),
          aboutLabel("lblVersion", open, 1680, open, open, Qt::AlignRight | Qt::AlignVCenter, 16, true),
          aboutLabel("lblCopyright", 5040, 2040, 1575, 255, leftMiddle, 11),
          aboutLabel("lblCompany", 5040, 2280, 1575, 255, leftMiddle, 11),
          caption("Label2", aboutLabels.value("Label2"), 5400, 3120, 855, 255),
          caption("Label1", aboutLabels.value("Label1"), 5040, 3360, 1575, 255),
          caption("Label4", aboutLabels.value("Label4"), 5160, 3600, 1335, 255),
          caption("Label3", aboutLabels.value("Label3"), 5280, 4080, 1215, 255)},
         "Frame1", aboutKind, aboutOnNativeWayland},
    };
    return all;
}

const Layout *layoutOf(WindowId id)
{
    for (const Layout &layout : layouts())
        if (layout.id == id)
            return &layout;
    return nullptr;
}

QString layoutSource(WindowId id)
{
    if (id == WindowId::Animals)
        return QStringLiteral("tests/support/forms.cpp (characterForm())");
    if (id == WindowId::Advanced)
        return QStringLiteral("tests/support/forms.cpp (advancedForm())");
    return QStringLiteral("tests/support/layout.cpp (layouts(), the texts of notes and labels from support/expected.cpp)");
}

QString textOf(WindowId id, const QString &control)
{
    if (const Layout *layout = layoutOf(id))
        for (const Control &c : layout->controls)
            if (c.name == control)
                return c.text;
    return {};
}

std::optional<QPoint> centre(const Layout &layout, const QString &control)
{
    const auto place = [&layout](const QString &name) -> const Control * {
        for (const Control &c : layout.controls)
            if (c.name == name)
                return &c;
        return nullptr;
    };
    const Control *c = place(control);
    if (!c || c->left == open || c->top == open || c->width == open || c->height == open)
        return std::nullopt;
    QPoint at(px(c->left) + px(c->width) / 2, px(c->top) + px(c->height) / 2);
    if (!layout.frame.isEmpty() && control != layout.frame) {
        const Control *frame = place(layout.frame);
        if (!frame)
            return std::nullopt;
        at += QPoint(px(frame->left), px(frame->top));
    }
    return at;
}

} // namespace kestrune::expected
