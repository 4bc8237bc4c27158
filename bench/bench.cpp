// kestrune_bench: the program's windows under a stopwatch, driven as the
// program builds them (the real registry and window factories), controls
// found by their object names, so it measures whatever the windows are now.
//
//   kestrune_bench --handlers [--reps N]
//       Every generating handler, with every field at its longest (32767
//       characters) and with ordinary values, against a bare
//       QPlainTextEdit::setPlainText of the text the handler produced, in a
//       box of the same size. The two are timed in turn, N times each;
//       printed are the medians and the median of the turn-by-turn ratios.
//       "click" is the handler alone (button clicked to handler returned);
//       "+paint" adds painting the box that shows the text.
//   kestrune_bench --open-all
//       Starts as the program does, opens each of its windows once,
//       lets them paint, and prints the peak resident memory (ru_maxrss) and
//       which windows hold controls.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/look.h"
#include "app/windowlist.h"
#include "base/strings.h"
#include "shell/registry.h"
#include "widgets/scriptbox.h"
#include "windows/formtables.h"

using namespace kestrune;

namespace {

// Runs the event loop for a while, so windows get mapped, exposed and painted.
void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    while (t.elapsed() < ms);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? -1 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

bool isStub(const QWidget *window)
{
    return window->findChildren<QWidget *>().isEmpty();
}

// A generating handler: the button that runs it and the box it fills.
struct Handler {
    QString label;
    WindowId window;
    const char *button;
    WindowId output;
    const char *box;
};

// Every item window's Make Script, as the program lists its item windows,
// then the Humans & Animals window's parts and the Advanced window's blocks
// from their tables, and the How To topic.
std::vector<Handler> handlers()
{
    std::vector<Handler> all;
    for (const FormTable *table : itemWindowTables)
        all.push_back({qstr(identity(table->id).caption) + QStringLiteral(" Make Script"), table->id,
                       table->parts.front().button.name.data(), WindowId::Display, "Text1"});
    for (const FormPart &part : characterTable.parts)
        all.push_back({QStringLiteral("Animals ") + qstr(part.button.caption), WindowId::Animals, part.button.name.data(),
                       WindowId::Animals, part.box.data()});
    int block = 0;
    for (const FormPart &b : advancedTable.parts)
        all.push_back({QStringLiteral("Advanced Make Advanced %1").arg(++block), WindowId::Advanced, b.button.name.data(),
                       WindowId::Advanced, b.box.data()});
    // The How To topic is chosen at run time: the one with the longest text.
    all.push_back({QStringLiteral("How To topic"), WindowId::HowTo, nullptr, WindowId::HowTo, "Text1"});
    return all;
}

// What every field is set to before a handler runs.
struct Fill {
    const char *label;
    QString (*value)(int index);
};

// A field at its longest, 32767 characters (QLineEdit's limit), made of
// a pattern repeated; the first character tells the fields apart.
QString repeatedToTheLimit(const QString &pattern, int index)
{
    QString s;
    s.reserve(32767);
    while (s.size() < 32767)
        s += pattern;
    s.truncate(32767);
    s[0] = QChar(u'A' + index % 26);
    return s;
}

// With no space in it, so a box can break the line only between characters.
QString longest(int index)
{
    return repeatedToTheLimit(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_"), index);
}

// The same length, as words.
QString longestWords(int index)
{
    return repeatedToTheLimit(QStringLiteral("SRC.SAY You will pay for that foul evil doer! "), index);
}

QString ordinary(int index)
{
    static const char *const values[] = {"i_sword_long", "0x13b9", "long sword", "10", "5.0", "0481",
                                         "25",           "weapons", "swords",    "A fine blade", "30"};
    return QString::fromLatin1(values[std::size_t(index) % std::size(values)]);
}

const Fill fills[] = {
    {"32767 chars, no spaces", longest},
    {"32767 chars, words", longestWords},
    {"ordinary values", ordinary},
};

void fillFields(QWidget *window, const QPlainTextEdit *output, const Fill &fill)
{
    int i = 0;
    for (QLineEdit *f : window->findChildren<QLineEdit *>())
        f->setText(fill.value(i++));
    for (QPlainTextEdit *b : window->findChildren<QPlainTextEdit *>())
        if (b != output)
            b->setPlainText(fill.value(i++));
}

QString textOf(const QPlainTextEdit *box)
{
    if (auto *s = qobject_cast<const ScriptBox *>(box))
        return s->script();
    return box->toPlainText();
}

struct Timing {
    std::vector<double> click, painted, floorSet, floorPainted;
    qsizetype chars = 0;
};

// The box the handler fills, once the handler has run at least once.
QPlainTextEdit *outputBox(WindowRegistry &registry, const Handler &h)
{
    QWidget *w = registry.window(h.output);
    return w ? w->findChild<QPlainTextEdit *>(QString::fromLatin1(h.box)) : nullptr;
}

// Brings the windows back to where the user stands before pressing the button.
void prepare(WindowRegistry &registry, const Handler &h)
{
    if (h.output != h.window)
        registry.navigate(h.output, h.window);
    else
        registry.show(h.window);
}

Timing measure(WindowRegistry &registry, const Handler &h, QAbstractButton *button, int reps)
{
    Timing t;
    // The floor: a bare QPlainTextEdit of the output box's size in a window of
    // its own, shown, holding the same text before each turn as the real box.
    QWidget floorWindow;
    floorWindow.setWindowTitle(QStringLiteral("floor"));
    auto *floorBox = new QPlainTextEdit(&floorWindow);

    QElapsedTimer clock;
    for (int rep = -1; rep < reps; ++rep) { // turn -1 warms up
        prepare(registry, h);
        settle(rep < 0 ? 200 : 10);
        clock.start();
        button->click();
        const qint64 clicked = clock.nsecsElapsed();
        QPlainTextEdit *box = outputBox(registry, h);
        if (!box)
            qFatal("%s: no box %s in %s", qPrintable(h.label), h.box, qPrintable(windowName(h.output)));
        box->viewport()->repaint();
        const qint64 painted = clock.nsecsElapsed();

        const QString text = textOf(box);
        if (rep < 0) {
            t.chars = text.size();
            floorBox->resize(box->size());
            floorWindow.resize(box->size());
            floorWindow.show();
            floorBox->setPlainText(text);
        }
        settle(10);
        clock.start();
        floorBox->setPlainText(text);
        const qint64 set = clock.nsecsElapsed();
        floorBox->viewport()->repaint();
        const qint64 floorPainted = clock.nsecsElapsed();
        if (rep >= 0) {
            t.click.push_back(double(clicked) / 1e6);
            t.painted.push_back(double(painted) / 1e6);
            t.floorSet.push_back(double(set) / 1e6);
            t.floorPainted.push_back(double(floorPainted) / 1e6);
        }
    }
    return t;
}

double medianRatio(const std::vector<double> &a, const std::vector<double> &b)
{
    std::vector<double> r;
    for (std::size_t i = 0; i < a.size(); ++i)
        r.push_back(a[i] / b[i]);
    return median(r);
}

// The How To button whose topic is the longest text.
QAbstractButton *longestTopic(WindowRegistry &registry, const Handler &h, QString &label)
{
    QWidget *w = registry.show(h.window);
    auto *box = w->findChild<QPlainTextEdit *>(QString::fromLatin1(h.box));
    if (!box)
        return nullptr;
    QAbstractButton *best = nullptr;
    qsizetype bestSize = -1;
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
        b->click();
        const qsizetype size = textOf(box).size();
        if (size > bestSize) {
            best = b;
            bestSize = size;
        }
    }
    if (best)
        label = QStringLiteral("How To topic %1 (%2)").arg(best->text(), best->objectName());
    return best;
}

int handlersBench(int reps)
{
    WindowRegistry registry;
    registerWindows(registry);
    registry.setTerminate([] {});
    registry.show(WindowId::MainMenu);
    settle(200);

    std::printf("generating handlers, %d turns each against a bare QPlainTextEdit::setPlainText (medians, ms)\n",
                reps);
    std::printf("  %-36s %-24s %8s %9s %9s %9s %9s %9s %9s\n", "handler", "fields", "chars", "click", "set",
                "ratio", "+paint", "+paint", "ratio");
    for (const Handler &h : handlers()) {
        QString label = h.label;
        QWidget *w = registry.show(h.window);
        settle(50);
        QAbstractButton *button = nullptr;
        if (h.button)
            button = w->findChild<QAbstractButton *>(QString::fromLatin1(h.button));
        else
            button = longestTopic(registry, h, label);
        if (!button || isStub(w)) {
            std::printf("  %-36s not built yet (%s has no %s)\n", qPrintable(label), qPrintable(windowName(h.window)),
                        h.button ? h.button : "topic buttons");
            registry.hide(h.window);
            continue;
        }
        const bool hasFields = !w->findChildren<QLineEdit *>().isEmpty();
        for (const Fill &fill : fills) {
            if (!hasFields && &fill != &fills[0])
                break;
            if (hasFields) {
                prepare(registry, h);
                fillFields(w, outputBox(registry, h), fill);
            }
            const Timing t = measure(registry, h, button, reps);
            std::printf("  %-36s %-24s %8lld %9.3f %9.3f %9.2f %9.3f %9.3f %9.2f\n", qPrintable(label),
                        hasFields ? fill.label : "its fixed text", static_cast<long long>(t.chars), median(t.click),
                        median(t.floorSet), medianRatio(t.click, t.floorSet), median(t.painted),
                        median(t.floorPainted), medianRatio(t.painted, t.floorPainted));
            std::fflush(stdout);
        }
        registry.hide(h.window);
        if (h.output != h.window)
            registry.hide(h.output);
    }
    return 0;
}

int openAll()
{
    WindowRegistry registry;
    registerWindows(registry);
    registry.setTerminate([] {});
    registry.show(WindowId::MainMenu);
    settle(100);
    QStringList real, stubs;
    for (int i = 0; i < windowCount; ++i) {
        const auto id = WindowId(i);
        QWidget *w = registry.show(id);
        settle(30);
        (isStub(w) ? stubs : real).append(windowName(id));
    }
    settle(300);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld\n", usage.ru_maxrss);
    std::fprintf(stderr, "windows with controls: %s\n", qPrintable(real.join(QLatin1Char(' '))));
    std::fprintf(stderr, "windows without controls: %s\n", stubs.isEmpty() ? "none" : qPrintable(stubs.join(QLatin1Char(' '))));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    applyLook();
    int reps = 15;
    bool all = false, bench = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--reps") == 0 && i + 1 < argc)
            reps = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--open-all") == 0)
            all = true;
        else if (std::strcmp(argv[i], "--handlers") == 0)
            bench = true;
    }
    if (all)
        return openAll();
    if (bench)
        return handlersBench(reps);
    std::fprintf(stderr, "usage: kestrune_bench --handlers [--reps N] | --open-all\n");
    return 2;
}
