#include "support/layout.h"

namespace kestrune::expected {

namespace {

constexpr int label = 255; // the height of a row's label
constexpr int field = 285; // the height of a single-line field

// A key label at the left edge, its field to the right.
QList<Control> row(const QString &labelName, int top, const QString &fieldName, int fieldLeft, int fieldWidth)
{
    return {{labelName, 0, top, open, label}, {fieldName, fieldLeft, top, fieldWidth, field}};
}

// Fields TextN, TextN+1, ... under one another, one to each top.
QList<Control> body(int first, int left, std::initializer_list<int> tops, int width)
{
    QList<Control> fields;
    for (int top : tops)
        fields.append({QStringLiteral("Text%1").arg(first++), left, top, width, field});
    return fields;
}

} // namespace

const QList<Layout> &layouts()
{
    static const QList<Layout> all{
        {WindowId::MainMenu, "Form1", 3255, 1800,
         {{"Command1", 0, 0, 1095, 615},       // Armour
          {"Command2", 1080, 0, 1095, 615},    // Weapons
          {"Command3", 2160, 0, 1095, 615},    // Potions
          {"Command4", 0, 600, 1095, 615},     // Items
          {"Command5", 1080, 600, 1095, 615},  // Advanced
          {"Command6", 2160, 600, 1095, 615},  // Animals
          {"Command7", 0, 1200, 1095, 615},    // Info
          {"Command8", 1080, 1200, 1095, 615}, // Help
          {"Command9", 2160, 1200, 1095, 615}}},  // Exit

        {WindowId::Armour, "Form2", 2220, 5070,
         row("Label1", 0, "Text1", 1080, 1095) + QList<Control>{{"Label2", 2160, 0, open, label}}
             + row("Label4", 360, "Text2", 1080, 1095) + row("Label3", 720, "Text3", 1080, 1095)
             + row("Label5", 1080, "Text4", 1080, 1095) + row("Label6", 1440, "Text5", 1080, 1095)
             + QList<Control>{{"Label7", 600, 1920, open, label}}
             + row("Label8", 2280, "Text6", 1080, 1095) + row("Label9", 2640, "Text7", 1080, 1095)
             + row("Label10", 3240, "Text8", 1200, 975) + row("Label11", 3600, "Text9", 1200, 975)
             + row("Label12", 3960, "Text10", 1200, 975)
             + QList<Control>{{"Command1", 0, 4320, 1095, 375},
                              {"Command2", 1080, 4320, 1095, 375},
                              {"Command3", 0, 4680, 2175, 375}}},

        {WindowId::Weapons, "Form3", 2430, 5310,
         row("Label1", 0, "Text1", 1080, 1215) + QList<Control>{{"Label2", 2280, 0, open, label}}
             + row("Label3", 360, "Text2", 1080, 1215) + row("Label4", 720, "Text3", 1080, 1215)
             + row("Label5", 1080, "Text4", 1080, 1215) + row("Label6", 1440, "Text5", 1080, 1215)
             + QList<Control>{{"Label7", 720, 1800, open, label}}
             + row("Label8", 2160, "Text6", 1080, 375)
             + QList<Control>{{"Text7", 1560, 2160, 375, field}, {"Label9", 1920, 2160, open, label}}
             + row("Label10", 2520, "Text8", 1080, 1215)
             + row("Label11", 2880, "Text9", 1080, 375)
             + QList<Control>{{"Text10", 1560, 2880, 375, field}, {"Label12", 1920, 2880, open, label}}
             + row("Label13", 3240, "Text11", 1200, 1095) + row("Label14", 3600, "Text12", 1200, 1095)
             + row("Label15", 3960, "Text13", 1200, 1095)
             + QList<Control>{{"Command1", 0, 4320, 1215, 495},
                              {"Command2", 1200, 4320, 1215, 495},
                              {"Command3", 0, 4800, 2415, 495}}},

        {WindowId::Potions, "Form4", 2175, 4605,
         row("Label1", 0, "Text1", 960, 1095) + QList<Control>{{"Label2", 2040, 0, open, label}}
             + row("Label3", 360, "Text2", 960, 1095) + row("Label4", 720, "Text3", 960, 1095)
             + QList<Control>{{"Label5", 480, 1080, open, label}}
             + row("Label6", 1440, "Text4", 960, 1095) + row("Label7", 1800, "Text5", 1200, 975)
             + row("Label8", 2160, "Text6", 1080, 1095)
             + QList<Control>{{"Label9", 480, 2520, open, label}}
             + row("Label10", 2880, "Text7", 840, 1215)
             + row("Label11", 3240, "Text8", 840, 375)
             + QList<Control>{{"Text9", 1320, 3240, 375, field}, {"Label12", 1680, 3240, open, label}}
             + QList<Control>{{"Command1", 0, 3600, 1095, 495},
                              {"Command2", 1080, 3600, 1095, 495},
                              {"Command3", 0, 4080, 2175, 495}}},

        {WindowId::Help, "Form5", 4680, 3090, {{"Label1", 0, 0, 4575, 3015}}},

        {WindowId::Items, "Form6", 2415, 4215,
         row("Label1", 0, "Text1", 1080, 1215) + QList<Control>{{"Label2", 2280, 0, open, label}}
             + row("Label4", 360, "Text2", 1080, 1215) + row("Label3", 720, "Text3", 1080, 1215)
             + row("Label5", 1080, "Text4", 1080, 1215) + row("Label6", 1440, "Text5", 1080, 1215)
             + row("Label7", 1800, "Text6", 1080, 1215) + row("Label8", 2160, "Text7", 1080, 1215)
             + row("Label9", 2520, "Text8", 1080, 1215) + row("Label10", 2880, "Text9", 1200, 1095)
             + QList<Control>{{"Command1", 0, 3240, 1215, 495},
                              {"Command2", 1200, 3240, 1215, 495},
                              {"Command3", 0, 3720, 2415, 495}}},

        // The headings and Label8 are given no size of their own.
        {WindowId::Advanced, "Form7", 10575, 7860,
         QList<Control>{{"Label1", 0, 0, 10575, 615},
          {"Label2", 600, 960, open, open},  // ON=@EQUIP
          {"Label3", 3120, 960, open, open}, // ON=@UNEQUIP
          {"Command1", 1920, 2400, 1215, 495},
          {"Label4", 2160, 3360, open, open}, // ON=@DCLICK
          {"Command2", 2160, 5160, 1095, 495},
          {"Label5", 2160, 5760, open, open}, // ON=@CLICK
          {"Command3", 2160, 7320, 1095, 495},
          {"Label6", 7440, 960, open, open}, // ON=@TIMER
          {"Command4", 7440, 2400, 1215, 495},
          {"Label7", 7440, 3120, open, open}, // ON=@DAMAGE
          {"Command5", 7440, 4920, 1215, 495},
          {"Label8", 6600, 5640, open, open},
          {"Text21", 5520, 5880, 5055, 1575},
          {"Command6", 6360, 7560, 1575, 255}, // How To
          {"Command7", 7920, 7560, 975, 255},  // Exit
          {"Command8", 8880, 7560, 975, 255}} // Cancel
             // The blocks' body fields.
             + body(1, 0, {1320, 1680, 2040}, 2415) + body(4, 2640, {1320, 1680, 2040}, 2415)
             + body(7, 0, {3720, 4080, 4440, 4800}, 5055) + body(11, 0, {6240, 6600, 6960}, 5055)
             + body(14, 5520, {1320, 1680, 2040}, 5055) + body(17, 5520, {3480, 3840, 4200, 4560}, 5055)},

        {WindowId::HowTo, "Form8", 5055, 6015,
         {{"Label1", 0, 0, 5055, 975},
          {"Text1", 0, 1560, 5055, 3975},
          {"Command8", 0, 1080, 735, 375},     // EMOTE
          {"Command9", 720, 1080, 975, 375},   // CONSUME
          {"Command10", 1680, 1080, 735, 375}, // COLOR
          {"Command11", 2400, 1080, 615, 375}, // ATTR
          {"Command12", 3000, 1080, 375, 375}, // GO
          {"Command13", 3360, 1080, 735, 375}, // FLAGS
          {"Command14", 4080, 1080, 615, 375}, // MOVE
          {"Command15", 4680, 1080, 375, 375}, // .
          {"Command1", 0, 5640, 495, 375},     // SRC
          {"Command2", 480, 5640, 495, 375},   // SAY
          {"Command3", 960, 5640, 495, 375},   // ACT
          {"Command4", 1440, 5640, 1215, 375}, // SYSMESSAGE
          {"Command5", 2640, 5640, 975, 375},  // NEWITEM
          {"Command6", 3600, 5640, 615, 375},  // EQUIP
          {"Command7", 4200, 5640, 855, 375}}}, // BOUNCE

        {WindowId::Animals, "Form9", 10380, 8235,
         QList<Control>{{"Line1", 3600, 0, 0, 8160}}
             // The rows of Make Script P1, left of the rule.
             + row("Label1", 0, "Text1", 1080, 2415) + QList<Control>{{"Label2", 3480, 0, open, label}}
             + row("Label3", 360, "Text2", 1080, 2415) + row("Label4", 720, "Text3", 1080, 2415)
             + row("Label5", 1080, "Text4", 1080, 2415) + row("Label6", 1440, "Text5", 1080, 2415)
             + row("Label7", 1800, "Text6", 1080, 2415) + row("Label8", 2280, "Text7", 1080, 2415)
             + row("Label9", 2640, "Text8", 1080, 2415) + row("Label10", 3000, "Text9", 1080, 2415)
             + row("Label11", 3480, "Text10", 600, 1335)
             + QList<Control>{{"Label12", 1920, 3480, open, label}, {"Text11", 2160, 3480, 1335, field}}
             + row("Label13", 3840, "Text12", 1080, 2415) + row("Label14", 4200, "Text13", 1080, 2415)
             + row("Label15", 4560, "Text14", 1080, 2415) + row("Label16", 4920, "Text15", 1080, 2415)
             + QList<Control>{{"Label17", 1320, 5280, open, label}}
             + row("Label18", 5520, "Text16", 1080, 2415)
             + row("Label19", 5880, "Text17", 600, 615)
             + QList<Control>{{"Text18", 1320, 5880, 615, field}, {"Label20", 1920, 5880, open, label}}
             + row("Label21", 6240, "Text19", 600, 615)
             + QList<Control>{{"Text20", 1320, 6240, 615, field}, {"Label22", 1920, 6240, open, label}}
             + row("Label23", 6600, "Text21", 600, 615)
             + QList<Control>{{"Text22", 1320, 6600, 615, field}, {"Label24", 1920, 6600, open, label}}
             + QList<Control>{{"Label25", 0, 6960, 3495, label}, // the skill hint
                              {"Text25", 0, 7200, 1335, field},
                              {"Text26", 1560, 7200, 855, field},
                              {"Text23", 2640, 7200, 855, field},
                              {"Label26", 3480, 7200, open, label},
                              {"Text24", 0, 7560, 1335, field},
                              {"Text27", 1560, 7560, 855, field},
                              {"Text28", 2640, 7560, 855, field},
                              {"Label27", 3480, 7560, open, label}}
             + row("Label28", 7920, "Text29", 600, 1815)
             // The rows of Make Script P2, the boxes and the buttons.
             + QList<Control>{{"Label29", 3720, 120, open, label},
                              {"Text30", 4560, 120, 735, field},
                              {"Text31", 5400, 120, 735, field},
                              {"Label30", 6120, 120, open, label},
                              {"Label31", 3720, 480, open, label},
                              {"Text32", 4560, 480, 735, field},
                              {"Text33", 5400, 480, 735, field},
                              {"Label32", 6120, 480, open, label},
                              {"Label33", 4440, 840, open, label},
                              {"Label34", 3720, 1200, open, label},
                              {"Text34", 4320, 1200, 1935, field},
                              {"Label35", 3720, 1560, open, label},
                              {"Text35", 4320, 1560, 1935, field},
                              {"Label70", 3720, 1920, open, label},
                              {"Text36", 4320, 1920, 1935, field},
                              {"Label37", 3720, 2400, open, label},
                              {"Text37", 4920, 2400, 1575, field},
                              {"Label38", 3720, 2760, open, label},
                              {"Text38", 4920, 2760, 1575, field},
                              {"Label39", 3720, 3120, open, label},
                              {"Text39", 4920, 3120, 1575, field},
                              {"Text40", 6720, 0, 3615, 4335},
                              {"Text41", 6720, 4440, 3615, 2055},
                              {"Command1", 4200, 3600, 1215, 495},  // Make Script P1
                              {"Command4", 5400, 3600, 1215, 495},  // Make Script P2
                              {"Command3", 4200, 4080, 1215, 495},  // Exit
                              {"Command2", 5400, 4080, 1215, 495}}}, // Cancel

        {WindowId::Display, "Form10", 3855, 5280,
         {{"Text1", 0, 0, 3855, 4215},
          {"Command1", 0, 4320, 1935, 495}, // Make Another Script
          {"Command2", 1920, 4320, 1935, 495}, // Clear
          {"Command3", 0, 4800, 3855, 495}}},  // Exit

        // Frame1 stands in the window, the rest inside Frame1. The title
        // keeps its width and takes the height of its text; the platform and
        // version lines size themselves to their text from their right edge,
        // which tst_info holds against the layout.
        {WindowId::About, "frmSplash", 7380, 4665,
         {{"Frame1", 150, 0, 7080, 4515},
          {"Picture1", 120, 240, 4575, 4215},
          {"lblProductName", 4920, 360, 1965, open},
          {"lblPlatform", open, 1080, open, open},
          {"lblVersion", open, 1680, open, open},
          {"lblCopyright", 5040, 2040, 1575, 255},
          {"lblCompany", 5040, 2280, 1575, 255},
          {"Label2", 5400, 3120, 855, 255},
          {"Label1", 5040, 3360, 1575, 255},
          {"Label4", 5160, 3600, 1335, 255},
          {"Label3", 5280, 4080, 1215, 255}},
         "Frame1"},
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
