// screenreader_walk: walks the real program by keyboard alone while Orca
// reads it, and holds what Orca says against what the tests expect
// (support/expected.cpp: spokenWindow, spokenTabOrder). run.sh starts the X
// server, the window manager, the buses and Orca; this program starts
// Kestrune, presses keys with xdotool, and after each key waits for what
// Orca should say to appear in its debug log, in order, for a bounded time.
//
//   screenreader_walk KESTRUNE ORCA_DEBUG_LOG
//
// The menu's buttons, then each window in turn from the menu: every control
// by Tab, round to the first again, then back to the menu; Armour's Make
// Script through to the display window; How To from the Advanced window,
// closed by Escape; every button that writes a box pressed, its new text
// heard once (Humans & Animals, Advanced, How To, the display window);
// About closed by a key, each of its lines heard once;
// Help by Escape; Exit last.
// A missing or wrong utterance fails by window and control, with what was
// heard and what was expected. Exit status 0 when all was heard.
//
// KESTRUNE_SCREENREADER_KEEP_GOING=1 goes on past a failure (to record what
// another build says); KESTRUNE_SCREENREADER_WAIT the seconds each key may
// take to be spoken (default 10); KESTRUNE_ORCA_TRANSCRIPT=FILE keeps in FILE
// everything Orca said, window by window, expected or not.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "base/strings.h"
#include "shell/registry.h"
#include "support/compare.h"
#include "support/expected.h"
#include "walk/model.h"

using namespace kestrune;
using expected::Spoken;

namespace {

QTextStream out(stdout);

// What Orca has said, from its debug log, key echo left out. Each
// utterance is a "SPEECH OUTPUT: '...'" record, which runs on over
// indented lines while the text holds line breaks; a key Orca echoes ends
// in "' {" and a spoken text in "'{".
class Ear
{
public:
    explicit Ear(const QString &path) : log(path) {}

    // Reads what the log has gained; the utterances heard so far.
    const QStringList &heard()
    {
        if (!log.isOpen() && !log.open(QIODevice::ReadOnly))
            return said;
        pending += log.readAll();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            QByteArray line = pending.left(end);
            if (line.endsWith('\r'))
                line.chop(1);
            take(QString::fromUtf8(line));
            pending.remove(0, end + 1);
        }
        return said;
    }

private:
    static constexpr QLatin1StringView marker{"SPEECH OUTPUT: '"};
    static constexpr int indent = 18; // of a record's further lines

    void take(const QString &line)
    {
        if (!open) {
            const qsizetype at = line.indexOf(marker);
            if (at < 0)
                return;
            record = line.mid(at + marker.size());
            open = true;
        } else {
            record += u'\n' + (line.startsWith(QString(indent, u' ')) ? line.mid(indent) : line);
        }
        const qsizetype close = record.lastIndexOf(QLatin1StringView("'{'"));
        const qsizetype echo = record.lastIndexOf(QLatin1StringView("' {'"));
        if (close >= 0 && record.endsWith(u'}'))
            said << record.left(close);
        if ((close >= 0 || echo >= 0) && record.endsWith(u'}'))
            open = false;
        // What flat review reads ends in "'[{" and "}]".
        const qsizetype reviewed = record.lastIndexOf(QLatin1StringView("'[{'"));
        if (reviewed >= 0 && record.endsWith(QLatin1StringView("}]"))) {
            said << record.left(reviewed);
            open = false;
        }
    }

    QFile log;
    QByteArray pending;
    QString record;
    bool open = false;
    QStringList said;
};

// Each utterance in quotes, a long one cut short: where two differ is
// told apart (nearest below).
QString quoted(const QStringList &texts)
{
    QStringList q;
    for (QString t : texts) {
        t.replace(u'\n', QLatin1StringView("\\n"));
        q << u'"' + (t.size() > 100 ? t.left(100) + QStringLiteral("...") : t) + u'"';
    }
    return q.isEmpty() ? QStringLiteral("nothing") : q.join(QLatin1StringView(", "));
}

// Of what was heard, the utterance that begins most like the one expected
// and missed, and where the two part; empty if none begins like it.
QString nearest(const QStringList &heard, const QString &missed, const QString &source)
{
    qsizetype best = 0;
    QString closest;
    for (const QString &h : heard) {
        qsizetype same = 0;
        while (same < h.size() && same < missed.size() && h[same] == missed[same])
            ++same;
        if (same > best)
            best = same, closest = h;
    }
    return best < 10 ? QString() : QStringLiteral("; the nearest utterance heard: ") + test::textDifference(closest, missed, source);
}

class Walk
{
public:
    Walk(const QString &log, int waitSeconds, bool keepGoing)
        : ear(log), wait(waitSeconds * 1000), keepGoing(keepGoing)
    {
    }

    int failures = 0;
    bool stopped = false;

    // Presses the key (xdotool's name, or none: then what the last key made
    // Orca say goes on), then waits until every utterance expected has been
    // heard, in order, among what Orca says.
    void expect(const QString &key, const QString &window, const QString &control, const QStringList &said)
    {
        expectOneOf(key, window, control, {said});
    }

    // The same, where Orca has more than one way to say it: any one of
    // them, whole and in order. With presses above 1, the key is pressed
    // again, up to that many times in all, while none has been heard after
    // a couple of seconds, as a listener who heard nothing would press it.
    void expectOneOf(const QString &key, const QString &window, const QString &control, const QList<QStringList> &ways,
                     int presses = 1)
    {
        if (stopped)
            return;
        const qsizetype from = key.isEmpty() ? consumed : ear.heard().size();
        const auto pressKey = [&] {
            if (key.isEmpty() || QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), key}) == 0)
                return true;
            fail(window, control, QStringLiteral("xdotool key %1 failed").arg(key));
            return false;
        };
        if (!pressKey())
            return;
        int pressed = 1;
        QElapsedTimer clock;
        clock.start();
        QStringList heard;
        qsizetype found = 0, end = 0;
        const QStringList *said = &ways.first();
        const auto heardAll = [&] {
            for (const QStringList &way : ways) {
                found = 0;
                for (qsizetype i = 0; i < heard.size() && found < way.size(); ++i)
                    if (heard[i] == way[found])
                        ++found, end = i + 1;
                if (found == way.size()) {
                    said = &way;
                    return true;
                }
            }
            // What is told of a miss: how far the first way got.
            said = &ways.first();
            found = 0;
            for (qsizetype i = 0; i < heard.size() && found < said->size(); ++i)
                if (heard[i] == (*said)[found])
                    ++found;
            return false;
        };
        for (;;) {
            heard = ear.heard().mid(from);
            if (heardAll())
                break;
            if (pressed < presses && clock.elapsed() > 2000) {
                if (!pressKey())
                    return;
                ++pressed;
                clock.restart();
            } else if (clock.elapsed() > wait) {
                break;
            }
            QThread::msleep(15);
        }
        if (found == said->size()) {
            transcript << heard.first(end);
            consumed = from + end;
            return;
        }
        transcript << heard;
        consumed = from + heard.size();
        QString source;
        for (const WindowIdentity &w : windowTable)
            if (windowName(w.id) == window)
                source = expected::spokenSource(w.id);
        fail(window, control,
             QStringLiteral("after %1: heard %2; expected %3 (expected from %4)%5")
                 .arg(key.isEmpty() ? QStringLiteral("the window") : QStringLiteral("key ") + key, quoted(heard), quoted(*said),
                      source, nearest(heard, (*said)[found], source)));
    }

    // How far the walk has heard.
    qsizetype mark() const { return consumed; }

    // Each of the lines was heard, from the mark on, as often as the lines
    // themselves hold it: once, unless one line is part of another.
    void once(qsizetype from, const QString &window, const QStringList &lines)
    {
        if (stopped)
            return;
        const QString heard = ear.heard().mid(from, consumed - from).join(u'\n');
        const QString all = lines.join(u'\n');
        for (const QString &line : lines)
            if (heard.count(line) != all.count(line))
                fail(window, QStringLiteral("(window)"),
                     QStringLiteral("\"%1\" heard %2 times, where the window has it %3 times")
                         .arg(line).arg(heard.count(line)).arg(all.count(line)));
    }

    // After a moment for anything more to be said: each text was heard
    // exactly once since the mark, later utterances too.
    void heardOnce(qsizetype from, const QString &window, const QList<std::pair<QString, QString>> &controlAndText)
    {
        if (stopped)
            return;
        QThread::msleep(500);
        const QStringList heard = ear.heard().mid(from);
        for (const auto &[control, text] : controlAndText)
            if (heard.count(text) != 1)
                fail(window, control, QStringLiteral("\"%1\" heard %2 times, where it should be heard once").arg(text).arg(heard.count(text)));
    }

    // Everything heard since the last call, whether expected or not.
    QStringList takeHeard()
    {
        const QStringList &all = ear.heard();
        const QStringList since = all.mid(sectionFrom);
        sectionFrom = all.size();
        return since;
    }

    // What was heard since the last call, for the transcript.
    QStringList takeTranscript()
    {
        QStringList t;
        t.swap(transcript);
        return t;
    }

    void fail(const QString &window, const QString &control, const QString &why)
    {
        ++failures;
        out << "FAIL " << window << ' ' << control << ": " << why << Qt::endl;
        if (!keepGoing)
            stopped = true;
    }

private:
    Ear ear;
    int wait;
    bool keepGoing;
    QStringList transcript;
    qsizetype consumed = 0;
    qsizetype sectionFrom = 0;
};

// Where the focus is in each window: an index into its Tab order, which the
// window keeps while it is hidden and forgets when it is discarded.
class Keyboard
{
public:
    explicit Keyboard(Walk &walk) : walk(walk) {}

    // The program starts: the main menu opens.
    void start() { opened(WindowId::MainMenu, {}); }

    // Presses the key that opens (or shows again) the window and hears the
    // window, then the control that has the focus.
    void opened(WindowId id, const QString &key)
    {
        current = id;
        walk.expect(key, windowName(id), QStringLiteral("(window)"), expected::spokenWindow(id));
        const QList<Spoken> order = expected::spokenTabOrder(id);
        if (!order.isEmpty()) {
            const int at = focus.value(int(id), 0);
            walk.expect({}, windowName(id), order[at].control, order[at].said);
        }
    }

    // Tab (or Shift+Tab) to the named control, the shorter way round,
    // hearing each control on the way.
    void to(const QString &control)
    {
        const QList<Spoken> order = expected::spokenTabOrder(current);
        const int n = int(order.size());
        int target = -1;
        for (int i = 0; i < n; ++i)
            if (order[i].control == control)
                target = i;
        if (target < 0) {
            walk.expect({}, windowName(current), control, {QStringLiteral("(no such control in the expected Tab order)")});
            return;
        }
        int &at = focus[int(current)];
        const int ahead = (target - at + n) % n;
        const bool back = ahead > n - ahead;
        for (int steps = back ? n - ahead : ahead; steps > 0; --steps) {
            at = (at + (back ? n - 1 : 1)) % n;
            walk.expect(back ? QStringLiteral("shift+Tab") : QStringLiteral("Tab"), windowName(current), order[at].control, order[at].said);
        }
    }

    // Tab through every control, round to the one that had the focus. No
    // two fields and no two buttons may be heard alike: a listener could not
    // tell them apart.
    void round()
    {
        const QList<Spoken> order = expected::spokenTabOrder(current);
        int &at = focus[int(current)];
        QMap<QString, QString> fieldHeard; // what was said: the control it was said of
        for (qsizetype i = 0; i < order.size(); ++i) {
            at = (at + 1) % int(order.size());
            const Spoken &control = order[at];
            walk.expect(QStringLiteral("Tab"), windowName(current), control.control, control.said);
            const QString said = control.said.value(0);
            if (!said.endsWith(QLatin1StringView(" text.")) && !said.endsWith(QLatin1StringView(" push button.")))
                continue;
            if (fieldHeard.contains(said))
                walk.fail(windowName(current), control.control,
                          QStringLiteral("heard as %1 is: \"%2\"").arg(fieldHeard.value(said), said));
            fieldHeard.insert(said, control.control);
        }
    }

    // The window is discarded: it opens afresh next time.
    void discarded(WindowId id) { focus.remove(int(id)); }

    WindowId current = WindowId::MainMenu;

private:
    Walk &walk;
    QMap<int, int> focus;
};

QElapsedTimer since;

// KESTRUNE_ORCA_TRANSCRIPT=FILE: everything Orca said, section by section,
// expected or not, one "SPEECH OUTPUT: '...'" line for each utterance.
QFile transcriptFile;

void section(Walk &walk, const QString &title)
{
    out << "== " << title << QStringLiteral(" (%1 s)").arg(since.elapsed() / 1000.0, 0, 'f', 1) << Qt::endl;
    for (QString t : walk.takeTranscript())
        out << "  " << t.replace(u'\n', QLatin1StringView("\n    ")) << Qt::endl;
    const QStringList heard = walk.takeHeard();
    if (transcriptFile.isOpen()) {
        QTextStream file(&transcriptFile);
        file << "== " << title << '\n';
        for (QString t : heard)
            file << "SPEECH OUTPUT: '" << t.replace(u'\n', QLatin1StringView("\n    ")) << "'\n";
    }
}

// Presses, one after another, every button of the window that writes into
// one of its boxes, going to each by Tab: each time the box's new text is
// announced, and once only, while the focus stays on the button.
void fills(Keyboard &keys, Walk &walk, WindowId id)
{
    const qsizetype from = walk.mark();
    QList<std::pair<QString, QString>> said;
    for (const expected::Fill &fill : expected::spokenFills(id)) {
        keys.to(fill.button);
        walk.expect(QStringLiteral("space"), windowName(id), fill.button, {fill.said});
        said.append({fill.button, fill.said});
    }
    if (said.isEmpty())
        walk.fail(windowName(id), QStringLiteral("(window)"), QStringLiteral("no button that writes into a box"));
    walk.heardOnce(from, windowName(id), said);
}

// Presses the focused button with Space.
const QString press = QStringLiteral("space");

// Orca's flat review reads the window again, line by line: the line it
// starts on (KP_Up, the top one here) and each next line (KP_Page_Up),
// the first COUNT lines or, with -1, all of them.
void review(Walk &walk, WindowId id, qsizetype count)
{
    const QStringList lines = expected::reviewedLines(id);
    for (qsizetype i = 0; i < (count < 0 ? lines.size() : std::min(count, lines.size())); ++i)
        walk.expect(i == 0 ? QStringLiteral("KP_Up") : QStringLiteral("KP_Page_Up"), windowName(id),
                    QStringLiteral("(line %1)").arg(i + 1), {lines[i]});
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: screenreader_walk KESTRUNE ORCA_DEBUG_LOG\n");
        return 2;
    }
    const int waitSeconds = qEnvironmentVariableIsSet("KESTRUNE_SCREENREADER_WAIT")
                                ? qEnvironmentVariableIntValue("KESTRUNE_SCREENREADER_WAIT")
                                : 10;
    Walk walk(QString::fromLocal8Bit(argv[2]), waitSeconds, qEnvironmentVariableIntValue("KESTRUNE_SCREENREADER_KEEP_GOING") == 1);

    if (const QString path = qEnvironmentVariable("KESTRUNE_ORCA_TRANSCRIPT"); !path.isEmpty()) {
        transcriptFile.setFileName(path);
        if (!transcriptFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            std::fprintf(stderr, "screenreader_walk: cannot write %s\n", qPrintable(path));
            return 2;
        }
    }
    since.start();
    QProcess kestrune;
    kestrune.setProcessChannelMode(QProcess::ForwardedChannels);
    kestrune.start(QString::fromLocal8Bit(argv[1]), {});
    if (!kestrune.waitForStarted()) {
        out << "FAIL: " << argv[1] << " did not start" << Qt::endl;
        return 1;
    }

    Keyboard keys(walk);
    keys.start();
    keys.round();
    section(walk, QStringLiteral("Form1, the main menu"));

    // Armour, Make Script, the display window, back to the menu.
    keys.opened(WindowId::Armour, press);
    keys.round();
    keys.to(QStringLiteral("Command1"));
    const qsizetype displayFrom = walk.mark();
    keys.opened(WindowId::Display, press);
    // The script that arrived is told after the window and its first button.
    const QString display = windowName(WindowId::Display);
    walk.expect({}, display, QStringLiteral("(the script arrived)"), {expected::spokenArrival()});
    keys.round();
    section(walk, QStringLiteral("Form2, Armour, and Make Script"));

    // The display window's box, all of it selected and copied: the copy is
    // confirmed as in a field. Orca 43 confirms a copy only if the last key
    // it has seen, as the clipboard changes, is Ctrl+C: the first copy of
    // its session was never confirmed here, a field's as little as a box's,
    // and on a loaded machine a later one now and then was not. So Ctrl+C
    // is pressed again, as a listener would, up to four times; with the
    // box's text unlike the clipboard's, no press is ever confirmed.
    keys.to(QStringLiteral("Text1"));
    walk.expectOneOf(QStringLiteral("ctrl+a"), display, QStringLiteral("Text1"), expected::selectedAllWays);
    walk.expectOneOf(QStringLiteral("ctrl+c"), display, QStringLiteral("Text1"), {{expected::copyConfirmed}}, 4);
    section(walk, QStringLiteral("Form10, Display, its box copied"));
    // Clear, which leaves the focus on itself, tells what the box holds.
    keys.to(QStringLiteral("Command2"));
    walk.expect(press, display, QStringLiteral("Command2"), {expected::spokenCleared()});
    walk.heardOnce(displayFrom, display,
                   {{QStringLiteral("(the script arrived)"), expected::spokenArrival()}, {QStringLiteral("Command2"), expected::spokenCleared()}});
    keys.to(QStringLiteral("Command1"));
    section(walk, QStringLiteral("Form10, Display, Clear"));
    keys.opened(WindowId::MainMenu, press); // Make Another Script
    section(walk, QStringLiteral("Form10, Display, and Make Another Script"));

    // The other item windows and Humans & Animals: in, round, out by Cancel.
    // Every window the menu opens in its place, as the walk's model has the
    // menu's buttons, but Armour (above) and Advanced (below).
    QList<std::pair<QString, WindowId>> others;
    for (const walk::Window &w : walk::windows())
        if (w.id == WindowId::MainMenu)
            for (const walk::Button &b : w.buttons)
                if (b.effect == walk::Effect::Open && b.target != WindowId::Armour && b.target != WindowId::Advanced)
                    others.append({b.name, b.target});
    for (const auto &[button, id] : others) {
        keys.to(button);
        keys.opened(id, press);
        keys.round();
        keys.to(QStringLiteral("Command2")); // Cancel
        keys.opened(WindowId::MainMenu, press);
        section(walk, windowName(id) + u' ' + qstr(identity(id).caption));
    }

    // Humans & Animals again: each Make Script tells what its box now holds.
    for (const auto &[button, id] : others)
        if (id == WindowId::Animals) {
            keys.to(button);
            keys.opened(id, press);
            fills(keys, walk, id);
            keys.to(QStringLiteral("Command2")); // Cancel
            keys.opened(WindowId::MainMenu, press);
            section(walk, windowName(id) + u' ' + qstr(identity(id).caption) + QStringLiteral(", Make Script"));
        }

    // Advanced, and How To beside it, closed by Escape.
    // Each window's explanation is heard once, as it opens.
    keys.to(QStringLiteral("Command5"));
    const qsizetype advancedFrom = walk.mark();
    keys.opened(WindowId::Advanced, press);
    keys.round();
    walk.once(advancedFrom, windowName(WindowId::Advanced), {expected::advancedNote});
    section(walk, QStringLiteral("Form7, Advanced"));
    fills(keys, walk, WindowId::Advanced);
    keys.to(QStringLiteral("Command6"));
    section(walk, QStringLiteral("Form7, Advanced, every Make Advanced"));
    const qsizetype howToFrom = walk.mark();
    keys.opened(WindowId::HowTo, press);
    keys.round();
    walk.once(howToFrom, windowName(WindowId::HowTo), {expected::howToNote});
    section(walk, QStringLiteral("Form8, How To"));
    fills(keys, walk, WindowId::HowTo);
    keys.discarded(WindowId::HowTo);
    keys.opened(WindowId::Advanced, QStringLiteral("Escape"));
    section(walk, QStringLiteral("Form8, How To, every topic"));
    keys.to(QStringLiteral("Command8")); // Cancel
    keys.opened(WindowId::MainMenu, press);
    section(walk, QStringLiteral("Form7, Advanced, Cancel"));

    // About, closed by a key that types a character; Help, by Escape. Both open beside the menu, which comes back to the front.
    keys.to(QStringLiteral("Command7"));
    const qsizetype aboutFrom = walk.mark();
    keys.opened(WindowId::About, press);
    QStringList aboutLines;
    for (const QString &label : expected::aboutReadingOrder)
        aboutLines << expected::aboutLabels.value(label);
    walk.once(aboutFrom, windowName(WindowId::About), aboutLines);
    review(walk, WindowId::About, -1);
    keys.discarded(WindowId::About);
    keys.opened(WindowId::MainMenu, QStringLiteral("Escape"));
    section(walk, QStringLiteral("frmSplash, About (Info)"));
    keys.to(QStringLiteral("Command8"));
    keys.opened(WindowId::Help, press);
    review(walk, WindowId::Help, 3);
    keys.discarded(WindowId::Help);
    keys.opened(WindowId::MainMenu, QStringLiteral("Escape"));
    section(walk, QStringLiteral("Form5, Help"));

    // Exit ends the program.
    keys.to(QStringLiteral("Command9"));
    section(walk, QStringLiteral("Form1, to Exit"));
    if (!walk.stopped) {
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), press});
        if (!kestrune.waitForFinished(10000)) {
            out << "FAIL Form1 Command9: the program did not end on Exit" << Qt::endl;
            ++walk.failures;
        }
    }
    if (kestrune.state() != QProcess::NotRunning) {
        kestrune.kill();
        kestrune.waitForFinished(5000);
    }
    out << (walk.failures ? "screenreader: FAILED" : "screenreader: every utterance heard") << Qt::endl;
    return walk.failures ? 1 : 0;
}
