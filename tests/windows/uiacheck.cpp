// kestrune_uiacheck: holds a window's UI Automation tree, as kestrune_uiatree
// read it under Wine at 96 and at 144 dots per inch, against what the tests
// know of the window (support/layout.cpp, support/expected.cpp), the same
// facts Orca is held to on Linux:
//  - the window is a Window named by its title, and carries its description
//    (the Help window's note, the About window's lines) where it has one;
//  - every control of its layout is in the tree, found by its object name
//    (the last part of its automation id), as the control type a screen
//    reader announces (a button a Button, a caption or note a Text, a field
//    an Edit, a script box an Edit or a Document, the About picture an
//    Image) and named as Orca names it (a button and a caption by its
//    text, a field by its label or its place in a pair, a box by what it
//    holds);
//  - its rectangle is the layout's, in device pixels, at both densities;
//  - the keyboard-focusable controls are exactly those of the window's Tab
//    chain, and the control the window opens on has the keyboard focus.
// It prints the tree at each density, then one line for each difference,
// naming the window and the control, and ends with a summary line.
//
//   kestrune_uiacheck WINDOW TREES_DIR     (TREES_DIR/96/WINDOW.tsv, .../144/...)
//
// Exit status 0 when the trees hold everything, 1 on a difference or an
// unreadable tree, 2 on a wrong call.

#include <QFile>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <optional>

#include "base/strings.h"
#include "support/expected.h"
#include "support/layout.h"

using namespace kestrune;
using namespace kestrune::expected;

namespace {

QTextStream out(stdout);

struct Element {
    int depth = 0;
    QString type;
    QString focusable, focused, enabled; // "1", "0" or "?"
    int left = 0, top = 0, width = 0, height = 0;
    QString automationId, className, name, helpText, description;
    // The object name: the automation id's last part.
    QString control() const { return automationId.section(u'.', -1); }
};

QString unescaped(const QString &text)
{
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\' || i + 1 == text.size()) {
            plain += text[i];
            continue;
        }
        const QChar c = text[++i];
        plain += c == u't' ? u'\t' : c == u'n' ? u'\n' : c == u'r' ? u'\r' : c;
    }
    return plain;
}

std::optional<QList<Element>> readTree(const QString &path, QString *why)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // tools/windows/a11y-test.sh says why beside it.
        QFile failed(path.chopped(4) + QStringLiteral(".failed"));
        *why = failed.open(QIODevice::ReadOnly)
                   ? QStringLiteral("no tree: %1").arg(QString::fromUtf8(failed.readAll()).trimmed())
                   : QStringLiteral("no tree in %1 (windows_a11y_trees' output says why)").arg(path);
        return std::nullopt;
    }
    QList<Element> tree;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        if (raw.isEmpty() || raw.startsWith('#'))
            continue;
        const QStringList f = QString::fromUtf8(raw).split(u'\t');
        if (f.size() != 14) {
            *why = QStringLiteral("%1: a line of %2 fields, not 14: %3").arg(path).arg(f.size()).arg(QString::fromUtf8(raw));
            return std::nullopt;
        }
        tree.append({f[0].toInt(), f[1], f[2], f[3], f[4], f[5].toInt(), f[6].toInt(), f[7].toInt(), f[8].toInt(),
                     unescaped(f[9]), unescaped(f[10]), unescaped(f[11]), unescaped(f[12]), unescaped(f[13])});
    }
    if (tree.isEmpty() || tree.first().depth != 0) {
        *why = QStringLiteral("%1 holds no window").arg(path);
        return std::nullopt;
    }
    return tree;
}

QString shown(const QString &text)
{
    QString t = text;
    t.replace(u'\n', QLatin1StringView("\\n"));
    return u'"' + (t.size() > 60 ? t.left(60) + QStringLiteral("...") : t) + u'"';
}

// The tree as the test prints it: one element a line, indented by depth.
void print(const QList<Element> &tree, int dots)
{
    out << "-- the tree at " << dots << " dpi (type, name, [focusable] [focused], rectangle, object name)\n";
    for (const Element &e : tree) {
        out << QString(2 * e.depth, u' ') << e.type << ' ' << shown(e.name)
            << (e.focusable == QLatin1String("1") ? " focusable" : "") << (e.focused == QLatin1String("1") ? " focused" : "")
            << ' ' << e.left << ',' << e.top << ' ' << e.width << 'x' << e.height << ' ' << e.control();
        if (!e.description.isEmpty())
            out << " description " << shown(e.description);
        if (!e.helpText.isEmpty())
            out << " help " << shown(e.helpText);
        out << '\n';
    }
}

// The control types a screen reader may announce for a kind of control.
QStringList typesOf(Kind kind)
{
    switch (kind) {
    case Kind::Button: return {"Button"};
    case Kind::Label: return {"Text"};
    case Kind::Field: return {"Edit"};
    case Kind::ScriptBox: return {"Edit", "Document"};
    case Kind::Picture: return {"Image"};
    case Kind::Frame:
    case Kind::Line: return {};
    }
    return {};
}

// Where an edge at a logical pixel stands in device pixels from the client
// area's corner: Qt scales the edge's place on the screen (the window's place
// and the edge's own, rounded), and the corner is the device pixel the
// window's place rounds to. So every edge of a window along one axis is
// off by the same part of a pixel, `offset` (a multiple of a half at 144
// dpi), which the check finds from the edges themselves.
int device(int logical, int dots, double offset)
{
    return int(std::floor(logical * dots / 96.0 + offset + 0.5));
}

class Check
{
public:
    Check(WindowId id, const Layout &layout) : id(id), layout(layout) {}

    int failures = 0;

    void fail(int dots, const QString &control, const QString &why)
    {
        ++failures;
        out << "FAIL " << layout.name << ' ' << control << " at " << dots << " dpi: " << why << '\n';
    }

    void tree(const QList<Element> &elements, int dots)
    {
        const Element &window = elements.first();
        if (window.type != QLatin1String("Window"))
            fail(dots, "(window)", QStringLiteral("a %1, not a Window").arg(window.type));
        if (window.name != layout.title)
            fail(dots, "(window)", QStringLiteral("named %1, not %2").arg(shown(window.name), shown(layout.title)));
        const QString description = windowDescription(id);
        if (window.description != description)
            fail(dots, "(window)",
                 QStringLiteral("its description is %1, not %2 (windowDescription, tests/support/expected.cpp)")
                     .arg(shown(window.description), shown(description)));

        QMap<QString, const Element *> byName;
        for (qsizetype i = 1; i < elements.size(); ++i)
            if (!elements[i].control().isEmpty())
                byName.insert(elements[i].control(), &elements[i]);
        QMap<QString, QString> names;
        QStringList chain;
        for (const Spoken &s : spokenTabOrder(id)) {
            names.insert(s.control, s.name);
            chain << s.control;
        }
        std::optional<QPoint> frame;
        for (const Control &c : layout.controls)
            if (c.name == layout.frame)
                frame = QPoint(c.left, c.top);
        const QString source = layoutSource(id);

        for (const Control &c : layout.controls) {
            const Element *e = byName.value(c.name);
            if (!e) {
                fail(dots, c.name, QStringLiteral("not in the UI Automation tree (a %1 in %2)").arg(kindName(c.kind), source));
                continue;
            }
            const QStringList types = typesOf(c.kind);
            if (!types.isEmpty() && !types.contains(e->type))
                fail(dots, c.name, QStringLiteral("a %1, where a %2 is announced as %3").arg(e->type, kindName(c.kind), types.join(" or ")));
            const QString name = names.contains(c.name) ? names.value(c.name) : c.kind == Kind::Label ? c.text : QString();
            if ((names.contains(c.name) || c.kind == Kind::Label) && e->name != name)
                fail(dots, c.name, QStringLiteral("named %1, where the program names it %2 for a screen reader (%3)")
                                       .arg(shown(e->name), shown(name), spokenSource(id)));
        }

        // Where each control stands, in logical pixels: in the window's client
        // area, or in the frame. An edge the layout leaves open is not held.
        struct Edge {
            QString control;
            const char *side;
            int twips; // the layout's, for the message
            int logical, device;
            bool horizontal;
        };
        QList<Edge> edges;
        for (const Control &c : layout.controls) {
            const Element *e = byName.value(c.name);
            if (!e)
                continue;
            const bool inFrame = frame && c.name != layout.frame;
            const int x = inFrame ? px(frame->x()) : 0, y = inFrame ? px(frame->y()) : 0;
            // A line's box stands around its place as thick as the style
            // draws it (where it is drawn is tst_screen's check).
            const bool vertical = c.kind == Kind::Line && c.width == 0, horizontal = c.kind == Kind::Line && c.height == 0;
            if (c.left != open && !vertical) {
                edges.append({c.name, "left", c.left, x + px(c.left), e->left, true});
                if (c.width != open)
                    edges.append({c.name, "right", c.left + c.width, x + px(c.left) + px(c.width), e->left + e->width, true});
            }
            if (c.top != open && !horizontal) {
                edges.append({c.name, "top", c.top, y + px(c.top), e->top, false});
                if (c.height != open)
                    edges.append({c.name, "bottom", c.top + c.height, y + px(c.top) + px(c.height), e->top + e->height, false});
            }
        }
        for (const bool horizontal : {true, false}) {
            // The offset most edges agree on; every edge must agree with it.
            double offset = 0;
            int best = -1;
            for (const double candidate : {0.0, -0.5, 0.5, -1.0, 1.0, -1.5, 1.5}) {
                int agree = 0;
                for (const Edge &edge : edges)
                    agree += edge.horizontal == horizontal && device(edge.logical, dots, candidate) == edge.device;
                if (agree > best)
                    best = agree, offset = candidate;
            }
            for (const Edge &edge : edges)
                if (edge.horizontal == horizontal && device(edge.logical, dots, offset) != edge.device)
                    fail(dots, edge.control,
                         QStringLiteral("its %1 edge is at %2 px, where the layout has %3 twips: %4 px (%5)")
                             .arg(edge.side).arg(edge.device).arg(edge.twips).arg(device(edge.logical, dots, offset))
                             .arg(source));
        }

        // The keyboard: focusable exactly where Tab goes, the focus where the
        // window opens.
        const QSet<QString> inChain(chain.begin(), chain.end());
        for (const Element &e : elements.mid(1)) {
            const bool focusable = e.focusable == QLatin1String("1");
            if (focusable != inChain.contains(e.control()))
                fail(dots, e.control().isEmpty() ? e.type + u' ' + shown(e.name) : e.control(),
                     focusable ? QStringLiteral("keyboard-focusable, but not in the window's Tab chain (%1)").arg(spokenSource(id))
                               : QStringLiteral("in the window's Tab chain, but not keyboard-focusable"));
        }
        for (const QString &control : chain)
            if (!byName.contains(control))
                fail(dots, control, QStringLiteral("in the window's Tab chain, but not in the UI Automation tree"));
        if (!chain.isEmpty()) {
            QStringList focused;
            for (const Element &e : elements.mid(1))
                if (e.focused == QLatin1String("1"))
                    focused << e.control();
            if (focused != QStringList{chain.first()})
                fail(dots, chain.first(),
                     QStringLiteral("the window opens on it, but the keyboard focus is on %1")
                         .arg(focused.isEmpty() ? QStringLiteral("no control") : focused.join(", ")));
        }
    }

private:
    static QString kindName(Kind kind)
    {
        switch (kind) {
        case Kind::Button: return "button";
        case Kind::Label: return "caption";
        case Kind::Field: return "field";
        case Kind::ScriptBox: return "script box";
        case Kind::Frame: return "frame";
        case Kind::Picture: return "picture";
        case Kind::Line: return "line";
        }
        return {};
    }

    WindowId id;
    const Layout &layout;
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: kestrune_uiacheck WINDOW TREES_DIR\n");
        return 2;
    }
    const Layout *layout = nullptr;
    for (const Layout &l : layouts())
        if (qstrcmp(l.name, argv[1]) == 0)
            layout = &l;
    if (!layout) {
        std::fprintf(stderr, "kestrune_uiacheck: the tests have no layout of a window %s\n", argv[1]);
        return 2;
    }
    Check check(layout->id, *layout);
    for (int dots : {96, 144}) {
        QString why;
        const auto tree = readTree(QStringLiteral("%1/%2/%3.tsv").arg(QString::fromLocal8Bit(argv[2])).arg(dots).arg(argv[1]), &why);
        if (!tree) {
            check.fail(dots, "(window)", why);
            continue;
        }
        print(*tree, dots);
        check.tree(*tree, dots);
    }
    out << layout->name << " (" << layout->title << "): "
        << (check.failures ? QStringLiteral("%1 difference(s) from the tests' tables").arg(check.failures)
                           : QStringLiteral("the UI Automation tree holds every control as the tests know it"))
        << '\n';
    out.flush();
    return check.failures ? 1 : 0;
}
